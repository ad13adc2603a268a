/*
 * Carries out the drive commands and the expectations about car, controls, headless services,
 * scene and error log. The check functions validate a line's words first; the run functions then
 * convert them with D and N, which cannot report an error. Driving presses and moves a simulated
 * finger on the steering control and advances the world frame by frame, with the held position
 * kept between commands. Expectations read state without running frames, and most end in Holds or
 * Measured, which write the failure text. Error expectations depend on StartErrorCapture having
 * installed the log sink beforehand.
 */
#include "app/automation/qa_commands.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>

#include "app/bot/level_driver.h"
#include "content/levels/level_course.h"
#include "content/levels/level_hud.h"
#include "content/levels/level_loader.h"
#include "engine/core/world.h"
#include "engine/services/headless_services.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_play.h"
#include "game/flow/level_manager.h"
#include "game/rewards/resources_manager.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/parse_float.h"
#include "platform/ui.h"
#include "platform/ui_controls.h"
#include "platform/ui_graphics.h"
#include "platform/vehicle.h"

namespace td::automation {
namespace {

// The whole text must be a finite number, so "1.5x", "inf" and "nan" are refused and comparisons
// never get a NaN to compare with.
bool ToDouble(const std::string& s, double& v) {
    const auto [end, ec] = td::FromChars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc{} && end == s.data() + s.size() && std::isfinite(v);
}

// Whole numbers from 0 to INT32_MAX; "-1", "3.0" and an empty text are refused.
bool ToCount(const std::string& s, long long& v) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc{} && end == s.data() + s.size() && v >= 0 && v <= INT32_MAX;
}

bool IsDouble(const std::string& s) {
    double v = 0;
    return ToDouble(s, v);
}

bool IsCount(const std::string& s) {
    long long v = 0;
    return ToCount(s, v);
}

// Converts a word that a check has already accepted. A malformed one would quietly count as 0, so
// new uses need an IsDouble test in the matching check function.
double D(const std::string& s) {
    double v = 0;
    ToDouble(s, v);
    return v;
}

// The counterpart of D for counts, with the same reliance on an earlier IsCount test.
long long N(const std::string& s) {
    long long v = 0;
    ToCount(s, v);
    return v;
}

bool YesNo(const std::string& s) {
    return s == "yes" || s == "no";
}

std::string Show(double v) {
    char text[32];
    // Four significant digits keep messages short, but 12.3456 is shown as 12.35, so a failed
    // comparison can print a value that looks equal to the wanted one.
    std::snprintf(text, sizeof text, "%.4g", v);
    return text;
}

// --- Comparisons: OP VALUE with OP one of < <= = >= > (= within 1e-4) -------------------------

bool IsOp(const std::string& op) {
    return op == "<" || op == "<=" || op == "=" || op == ">=" || op == ">";
}

bool Compare(double got, const std::string& op, double want) {
    if (op == "<") return got < want;
    if (op == "<=") return got <= want;
    if (op == ">=") return got >= want;
    if (op == ">") return got > want;
    // The tolerance grows with the wanted value: for 0.5 it is 0.0001, for 5000 it is 0.5. The
    // strict and inclusive operators above have no tolerance.
    return std::fabs(got - want) <= 1e-4 * std::max(1.0, std::fabs(want));
}

bool Holds(bool condition, const std::string& otherwise, std::string& failure) {
    if (!condition) failure = otherwise;
    return condition;
}

// Shared end of the numeric expectations: compares and, on a mismatch, names the quantity, the
// condition and the measured value.
bool Measured(const std::string& what, double got, const std::string& op, const std::string& want,
              std::string& failure) {
    return Holds(Compare(got, op, D(want)), "expected " + what + " " + op + " " + want + ", got " + Show(got),
                 failure);
}

// --- The error log ---------------------------------------------------------------------------

struct ErrorLines {
    // Held by the log sink while it appends and by ErrorsContaining while it reads, so lines must
    // not be touched without it.
    std::mutex mutex;
    std::vector<std::string> lines;
};

ErrorLines& Errors() {
    // Created on first use and kept until the program ends, so the sink and the checks share one
    // list.
    static ErrorLines errors;
    return errors;
}

int ErrorsContaining(const std::string& text) {
    std::lock_guard lock(Errors().mutex);
    int n = 0;
    // Counts lines, not occurrences: a line that holds the text twice adds one. The match is
    // case-sensitive.
    for (const auto& line : Errors().lines) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

// --- Objects ---------------------------------------------------------------------------------

template <class T>
T* ComponentOn(const std::string& name, const char* what, std::string& failure) {
    // A missing object and a missing component give different messages, and null is returned for
    // both with failure already set, so callers just return false.
    GameObject* go = UiAutomation::Find(name);
    if (!go) {
        failure = "there is no object " + name;
        return nullptr;
    }
    T* c = go->GetComponent<T>();
    if (!c) failure = name + " has no " + what;
    return c;
}

int CountNamed(const std::string& name) {
    int n = 0;
    // Objects that share a name each add one, unlike UiAutomation::Find, which yields a single
    // object.
    for (Transform* t : FindObjectsOfType<Transform>(false)) n += t->gameObject()->name == name ? 1 : 0;
    return n;
}

// Shown: active, under an enabled canvas, on screen and not under another element (its own
// frame, an element it sits on, does not cover it).
bool Shown(GameObject* go) {
    // Reuses the tap test but reads it more loosely: an element that cannot be used, or that has
    // nothing to receive a tap, is still visible to the player.
    const UiActionResult r = UiAutomation::CanTap(go);
    switch (r.status) {
        case UiActionStatus::Ok:
        case UiActionStatus::NotInteractable:
        case UiActionStatus::NoTarget:
            return true;
        case UiActionStatus::Covered:
            // Walks up from the element's parent to the root; a blocker found on that path is a
            // container of the element and does not hide it. Any other blocker does.
            for (Transform* up = go->transform()->parent(); up; up = up->parent()) {
                if (up->gameObject() == r.blocker.get()) return true;
            }
            return false;
        default:
            return false;
    }
}

// --- The car ---------------------------------------------------------------------------------

bool ExpectCar(const std::vector<std::string>& a, std::string& failure) {
    GamePlay* play = GamePlay::instance;
    if (!play) return Holds(false, "expect car: there is no level", failure);
    const std::string& what = a[1];
    if (what == "speed") {
        // The active car is needed for the speed alone; lives and progress come from GamePlay
        // itself.
        VehicleController* car = play->activeCar;
        if (!car) return Holds(false, "expect car: there is no active car", failure);
        return Measured("the car's speed (km/h)", car->speed, a[2], a[3], failure);
    }
    if (what == "lives") return Measured("lives", play->lives, a[2], a[3], failure);
    if (what == "progress")
        return Measured("the progress along the course", play->_progressionNormalized, a[2], a[3], failure);
    // The remaining quantity is coins, which live in a manager of their own that a level may lack.
    ResourcesManager* coins = ResourcesManager::instance;
    if (!coins) return Holds(false, "expect car coins: the level has no coin counter", failure);
    return Measured("coins collected", coins->coinCounter, a[2], a[3], failure);
}

// --- What the headless services recorded -------------------------------------------------------

bool ExpectRecorded(const std::vector<std::string>& a, std::string& failure) {
    // Looked up anew on each call. Each branch tests the one service it needs, so an expectation
    // still works when other services are not headless.
    const HeadlessServices s = FindHeadlessServices();
    const std::string& what = a[0];
    if (what == "vibrations") {
        if (!s.vibrator)
            return Holds(false, "expect vibrations: the vibrator is not the headless recorder", failure);
        const long long got = static_cast<long long>(s.vibrator->Durations().size());
        return Holds(got == N(a[1]), "expected " + a[1] + " vibrations, got " + std::to_string(got), failure);
    }
    if (what == "link" || what == "links") {
        if (!s.links)
            return Holds(false, "expect link: the link opener is not the headless recorder", failure);
        const auto& opened = s.links->Opened();
        // "links" compares the total number opened, "link" below passes if the given address was
        // opened at any point, not just last.
        if (what == "links") {
            return Holds(static_cast<long long>(opened.size()) == N(a[1]),
                         "expected " + a[1] + " opened links, got " + std::to_string(opened.size()), failure);
        }
        for (const auto& url : opened) {
            if (url == a[1]) return true;
        }
        return Holds(false,
                     "expected the link " + a[1] + " opened; opened: " + std::to_string(opened.size()) +
                         (opened.empty() ? "" : ", the last " + opened.back()),
                     failure);
    }
    if (what == "ads") {
        if (!s.ads) return Holds(false, "expect ads: the ad service is not the headless simulator", failure);
        long long got = 0;
        // Counts requests whose placement matches exactly; requests at other placements are
        // ignored.
        for (const auto& r : s.ads->Requests()) got += r.placement == a[1] ? 1 : 0;
        return Holds(got == N(a[2]),
                     "expected " + a[2] + " ad requests at " + a[1] + ", got " + std::to_string(got),
                     failure);
    }
    if (what == "clipboard") {
        if (!s.clipboard)
            return Holds(false, "expect clipboard: the clipboard is not the headless one", failure);
        const std::string got = s.clipboard->GetText();
        return Holds(got == a[1], "expected the clipboard to hold \"" + a[1] + "\", it holds \"" + got + "\"",
                     failure);
    }
    // property NAME VALUE
    if (!s.analytics)
        return Holds(false, "expect property: the analytics service is not the headless recorder", failure);
    const auto got = s.analytics->UserProperty(a[1]);
    // A property that was never set is told apart from one set to another value, so expecting an
    // empty text still fails when nothing was recorded.
    if (!got)
        return Holds(false, "expected the user property " + a[1] + " = \"" + a[2] + "\", it was never set",
                     failure);
    return Holds(*got == a[2],
                 "expected the user property " + a[1] + " = \"" + a[2] + "\", got \"" + *got + "\"", failure);
}

bool ExpectControl(const std::vector<std::string>& a, std::string& failure) {
    const std::string& what = a[0];
    if (what == "interactable") {
        // ComponentOn has already written the reason when this is null, so the branch returns
        // without a text of its own; the toggle and fill branches do the same.
        Selectable* s = ComponentOn<Selectable>(a[1], "control (selectable)", failure);
        if (!s) return false;
        const bool want = a[2] == "yes";
        return Holds(s->interactable == want,
                     a[1] + (s->interactable ? " is interactable" : " is not interactable"), failure);
    }
    if (what == "toggle") {
        Toggle* t = ComponentOn<Toggle>(a[1], "toggle", failure);
        if (!t) return false;
        const bool want = a[2] == "on";
        return Holds(t->isOn() == want, a[1] + " is " + (t->isOn() ? "on" : "off"), failure);
    }
    if (what == "fill") {
        Image* image = ComponentOn<Image>(a[1], "image", failure);
        if (!image) return false;
        return Measured("the fill amount of " + a[1], image->fillAmount.value(), a[2], a[3], failure);
    }
    if (what == "shown") {
        GameObject* go = UiAutomation::Find(a[1]);
        if (!go) return Holds(false, "there is no object " + a[1], failure);
        const bool want = a[2] == "yes";
        const bool shown = Shown(go);
        if (shown == want) return true;
        // The tap test is run a second time for its message, which tells why the element counts as
        // not shown.
        return Holds(false,
                     a[1] + (shown ? " is shown" : " is not shown: " + UiAutomation::CanTap(go).message),
                     failure);
    }
    // count NAME N
    const long long got = CountNamed(a[1]);
    return Holds(got == N(a[2]),
                 "expected " + a[2] + " active objects named " + a[1] + ", got " + std::to_string(got),
                 failure);
}

// --- Driving -----------------------------------------------------------------------------------

GameObject* SteeringControl() {
    return UiAutomation::Find(content::kSteeringControlName);
}

bool LevelOver() {
    GameManager* gm = GameManager::instance;
    // False without a game manager, so "no manager" reads as "not over" and the bot keeps driving.
    return gm && gm->gameState == GameManager::GameStates::LevelComplete;
}

// Where `drive hold` put the finger, so `drive steer` drags from there.
Vector2& HeldAt() {
    // Static because hold and steer are separate commands with frames between them. Release does
    // not reset it.
    static Vector2 at;
    return at;
}

}  // namespace

// Returns an empty text for a well-formed command. RunDriveCommand depends on the sizes and ranges
// tested here.
std::string CheckDriveCommand(const std::vector<std::string>& a) {
    if (a.empty()) return "drive needs bot, hold, release or steer";
    if (a[0] == "bot") {
        if (a.size() == 1) return {};
        if (a.size() == 3 && a[1] == "until" && a[2] == "finish") return {};
        // IsDouble comes first since D turns a bad word into 0, which would pass the range test.
        if (a.size() == 2 && IsDouble(a[1]) && D(a[1]) >= 0) return {};
        return "drive bot takes 'until finish', SECONDS or nothing";
    }
    if (a[0] == "hold" || a[0] == "release")
        return a.size() == 1 ? "" : "drive " + a[0] + " takes nothing more";
    if (a[0] == "steer") {
        return a.size() == 2 && IsDouble(a[1]) && std::fabs(D(a[1])) <= 1
                   ? ""
                   : "drive steer needs X from -1 (full left) to 1 (full right)";
    }
    return "drive needs bot, hold, release or steer, not '" + a[0] + "'";
}

bool RunDriveCommand(const std::vector<std::string>& a, World& world, std::string& failure) {
    // Needed by all the drive commands, even release, so each of them fails when there is no
    // level.
    GameObject* control = SteeringControl();
    if (!control) return Holds(false, "drive: there is no steering control (no level)", failure);
    if (a[0] == "hold") {
        const UiActionResult r = UiAutomation::Press(control);
        if (!r) return Holds(false, "drive hold: " + r.message, failure);
        // Stored after the press has succeeded, so a refused hold leaves the former position in
        // place.
        HeldAt() = r.screenPosition;
        // The frame lets the game react to the finger before the next script command; release and
        // steer do the same.
        world.RunFrames(1);
        return true;
    }
    if (a[0] == "release") {
        UiAutomation::Release();
        world.RunFrames(1);
        return true;
    }
    if (a[0] == "steer") {
        // The finger drags sideways from where it was held, X of the control's half width.
        RectTransform* rect = control->GetComponent<RectTransform>();
        const float halfWidth =
            rect ? 0.5f * RectTransformUtility::WorldCornersToScreenRect(rect).width : 100.f;
        // Measured from the held point, not from the last drag, so repeated steers do not add up:
        // held at x = 500 on a control 300 wide, -0.5 moves the finger to 500 - 0.5 * 150 = 425.
        InputFeed::PointerMoved({HeldAt().x + static_cast<float>(D(a[1])) * halfWidth, HeldAt().y});
        world.RunFrames(1);
        return true;
    }
    // drive bot: the built-in bot's finger, for SECONDS of game frames or until the level ends.
    GamePlay* play = GamePlay::instance;
    if (!play || !play->activeLevel || !play->activeCar)
        return Holds(false, "drive bot: no level is in play", failure);
    // Without a level manager the number comes from the level in play, whose index is one lower:
    // index 2 gives level 3.
    const int id = LevelManager::instance ? LevelManager::instance->currentLevelId : play->index + 1;
    content::LevelLoadResult loaded = content::LoadLevelFile(id);
    // The driver gets the course data of the level in play; when the file does not load, the
    // fallback level for the same number is used.
    bot::LevelDriver driver(loaded.level ? *loaded.level : content::FallbackLevel(id), play->activeLevel,
                            play->activeCar, control);
    // A bare "drive bot" has one word and "until finish" has three, so both drive to the end; two
    // words mean SECONDS.
    const bool untilFinish = a.size() != 2;
    // Sixty frames make a second: 2.5 gives 150 frames, and the 180 s limit is 10800. Rounding
    // keeps a fraction like 0.01 s at one frame.
    const long long frames = untilFinish ? 180LL * 60 : std::llround(D(a[1]) * 60.0);
    for (long long f = 0; f < frames && !world.quitRequested(); ++f) {
        // Tested before each step, so a level that is already over gets no further input.
        if (LevelOver()) break;
        driver.Step();
        world.RunFrames(1);
    }
    // The finger is lifted however the loop ended, and one more frame lets the game see it, so
    // later commands do not start with the control pressed.
    driver.Lift();
    world.RunFrames(1);
    // A timed drive passes whether or not the level ended.
    if (untilFinish && !LevelOver())
        return Holds(false, "drive bot until finish: the level did not end in 180 s", failure);
    return true;
}

// Three outcomes: no value when the first word is not one of these expectations, an empty text
// when the line is well formed, otherwise what is wrong. The list must not be empty.
std::optional<std::string> CheckQaExpect(const std::vector<std::string>& a) {
    const std::string& w = a[0];
    const size_t n = a.size();
    if (w == "car") {
        const bool known =
            n == 4 && (a[1] == "speed" || a[1] == "lives" || a[1] == "progress" || a[1] == "coins");
        // The size test is part of known and comes first, so a[2] and a[3] are read just when they
        // exist.
        return known && IsOp(a[2]) && IsDouble(a[3])
                   ? ""
                   : "expect car needs speed|lives|progress|coins OP VALUE (OP: < <= = >= >)";
    }
    if (w == "vibrations" || w == "links")
        return n == 2 && IsCount(a[1]) ? "" : "expect " + w + " needs COUNT";
    if (w == "link" || w == "clipboard") return n == 2 ? "" : "expect " + w + " needs \"TEXT\"";
    if (w == "ads") return n == 3 && IsCount(a[2]) ? "" : "expect ads needs PLACEMENT COUNT";
    if (w == "property") return n == 3 ? "" : "expect property needs NAME VALUE";
    if (w == "interactable" || w == "shown")
        return n == 3 && YesNo(a[2]) ? "" : "expect " + w + " needs NAME yes|no";
    if (w == "toggle")
        return n == 3 && (a[2] == "on" || a[2] == "off") ? "" : "expect toggle needs NAME on|off";
    if (w == "fill") return n == 4 && IsOp(a[2]) && IsDouble(a[3]) ? "" : "expect fill needs NAME OP VALUE";
    if (w == "count") return n == 3 && IsCount(a[2]) ? "" : "expect count needs NAME COUNT";
    if (w == "timescale")
        return n == 3 && IsOp(a[1]) && IsDouble(a[2]) ? "" : "expect timescale needs OP VALUE";
    if (w == "volume") return n == 3 && IsOp(a[1]) && IsDouble(a[2]) ? "" : "expect volume needs OP VALUE";
    if (w == "scene") return n == 2 ? "" : "expect scene needs a build index or a scene name";
    if (w == "errors") return n == 3 && IsCount(a[2]) ? "" : "expect errors needs \"TEXT\" COUNT";
    if (w == "ad") return n == 3 && a[1] == "showing" && YesNo(a[2]) ? "" : "expect ad needs showing yes|no";
    if (w == "fetches")
        return n == 3 && a[1] == "pending" && IsCount(a[2]) ? "" : "expect fetches needs pending COUNT";
    // Leaves the word to the caller, which can try other expectations or report it as unknown.
    return std::nullopt;
}

// Has to know the same first words as CheckQaExpect: a word added to one and not to the other
// would be accepted and then not run, or the reverse. No value means the word is not handled here.
std::optional<bool> RunQaExpect(const std::vector<std::string>& a, std::string& failure) {
    const std::string& w = a[0];
    if (w == "car") return ExpectCar(a, failure);
    if (w == "vibrations" || w == "link" || w == "links" || w == "ads" || w == "clipboard" || w == "property")
        return ExpectRecorded(a, failure);
    if (w == "interactable" || w == "toggle" || w == "fill" || w == "shown" || w == "count")
        return ExpectControl(a, failure);
    if (w == "timescale") return Measured("the time scale", Time::timeScale(), a[1], a[2], failure);
    if (w == "volume") return Measured("the listener's volume", AudioListener::volume(), a[1], a[2], failure);
    if (w == "scene") {
        const Scene& scene = SceneManager::GetActiveScene();
        // The word may be a name or an index. The index is compared as text, so 1 matches build
        // index 1 but 01 does not.
        const bool same = scene.name == a[1] || std::to_string(scene.buildIndex) == a[1];
        return Holds(same,
                     "expected the scene " + a[1] + ", the loaded one is " +
                         std::to_string(scene.buildIndex) + " (" + scene.name + ")",
                     failure);
    }
    if (w == "errors") {
        // Covers the error lines stored since the last StartErrorCapture.
        const int got = ErrorsContaining(a[1]);
        return Holds(got == N(a[2]),
                     "expected " + a[2] + " error lines with \"" + a[1] + "\", got " + std::to_string(got),
                     failure);
    }
    if (w == "fetches") {
        RemoteConfigSimulator* remote = FindHeadlessServices().remoteConfig;
        if (!remote)
            return Holds(false, "expect fetches: the remote configuration is not the headless simulator",
                         failure);
        // Fetches that are still waiting for an answer at this moment; the number can change once
        // frames run.
        const long long got = static_cast<long long>(remote->PendingFetches());
        return Holds(got == N(a[2]), "expected " + a[2] + " pending fetches, got " + std::to_string(got),
                     failure);
    }
    if (w == "ad") {
        AdSimulator* ads = FindHeadlessServices().ads;
        if (!ads) return Holds(false, "expect ad: the ad service is not the headless simulator", failure);
        const bool want = a[2] == "yes";
        return Holds(ads->IsShowing() == want,
                     std::string("an ad is ") + (ads->IsShowing() ? "" : "not ") + "showing", failure);
    }
    return std::nullopt;
}

void StartErrorCapture() {
    {
        std::lock_guard lock(Errors().mutex);
        // Lines from an earlier capture would otherwise be counted in this one. The inner block
        // frees the lock before the sink is installed.
        Errors().lines.clear();
    }
    Log::SetSink([](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) {
            // The lock ends with this block, so printing below does not hold up a reader of the
            // list.
            std::lock_guard lock(Errors().mutex);
            Errors().lines.emplace_back(text);
        }
        // The sink prints every line itself, errors included. The length is passed along because a
        // string_view need not end in a zero byte.
        std::fprintf(stderr, "%s %.*s\n", level == LogLevel::Info ? "[info] " : "[error]",
                     static_cast<int>(text.size()), text.data());
    });
}

void StopErrorCapture() {
    // The captured lines are kept, so they can still be counted until the next StartErrorCapture
    // clears them.
    Log::SetSink(nullptr);
}

}  // namespace td::automation
