/*
 * Plays a checked script against the game one command at a time and turns the outcome into an exit
 * code. Run captures the error log around RunCommands, which gives each command to Execute; that
 * acts on the game's input, interface, stored values and headless services, and lets frames run
 * where the game has to respond. The first command that fails reports its line through Fail and
 * ends the run. Arguments are indexed and converted without tests, so the script must come from
 * ParseScript. A restart replaces the world in the middle of a run, so it is always reached
 * through world_.
 */
#include "app/automation/script_runner.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <variant>

#include "app/automation/garage_commands.h"
#include "app/automation/liveops_commands.h"
#include "app/automation/qa_commands.h"
#include "app/automation/shop_commands.h"
#include "app/automation/text_pattern.h"
#include "engine/core/world.h"
#include "engine/services/ad_simulator.h"
#include "engine/services/analytics_recorder.h"
#include "engine/services/headless_services.h"
#include "engine/services/remote_config_simulator.h"
#include "game/driving/car_controller.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_play.h"
#include "platform/follow_camera.h"
#include "platform/input.h"
#include "platform/local_time.h"
#include "platform/log.h"
#include "platform/parse_float.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace td::automation {
namespace {

// A wait that never comes true gives up after this much game (virtual real) time.
constexpr double kDefaultUntilSeconds = 30.0;

// The conversion result is dropped because the check before the run has already accepted the word
// with IsNumber.
float ToFloat(const std::string& s) {
    float v = 0;
    td::FromChars(s.data(), s.data() + s.size(), v);
    return v;
}

int ToInt(const std::string& s) {
    // The check before the run let through only whole numbers of the int range.
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// These are the words that scripts write after `expect state` and `wait until state`, so changing
// one breaks the scripts that use it.
const char* StateName(GameManager::GameStates s) {
    switch (s) {
        case GameManager::GameStates::Loading:
            return "Loading";
        case GameManager::GameStates::Ready:
            return "Ready";
        case GameManager::GameStates::Running:
            return "Running";
        case GameManager::GameStates::LevelComplete:
            return "LevelComplete";
        case GameManager::GameStates::LevelFailed:
            return "LevelFailed";
    }
    return "?";
}

// Without a manager the answer is a phrase that is not a state name, so an expectation fails with
// a readable message and a wait goes on until a manager exists.
std::string CurrentState() {
    GameManager* gm = GameManager::instance.get();
    return gm ? StateName(gm->gameState) : "none (no game manager)";
}

// A JSON literal when it parses as one (true, 3, 2.5, "text"); otherwise the word as text.
Json RemoteValue(const std::string& word) {
    // The parse error is dropped because a word that is not JSON is simply text. To send the text
    // 3 rather than the number, the script writes "\"3\"", which arrives here with its inner
    // quotes.
    std::string error;
    if (auto parsed = Json::Parse(word, &error)) return *parsed;
    return Json(word);
}

// The type of the recorded value, not the look of the expected word, picks the comparison. A
// recorded number 3 meets both "3" and "3.0", while a recorded string "3" meets only "3".
bool JsonMatches(const Json& value, const std::string& expected) {
    if (value.IsString()) return value.AsString() == expected;
    if (value.IsNumber()) {
        double e = 0;
        const auto [end, ec] = td::FromChars(expected.data(), expected.data() + expected.size(), e);
        // The whole word must be a number, so "3x" does not match 3. The tolerance lets a decimal
        // match after rounding.
        return ec == std::errc{} && end == expected.data() + expected.size() &&
               std::fabs(value.AsNumber() - e) < 1e-6;
    }
    if (value.IsBool()) return (value.AsBool() ? "true" : "false") == expected;
    // For the other kinds the script has to write exactly the text that Dump gives.
    return value.Dump() == expected;
}

class Runner {
public:
    Runner(const Script& script, World& world, const ScreenshotWriter& screenshot,
           const GameRestarter& restart)
        : script_(script), world_(&world), screenshot_(screenshot), restart_(restart) {}

    // RunCommands returns from several places; wrapping it here gives them one common
    // StopErrorCapture.
    int Run() {
        StartErrorCapture();
        const int code = RunCommands();
        StopErrorCapture();
        return code;
    }

private:
    int RunCommands() {
        for (const Command& c : script_.commands) {
            // Set before the command runs, because Fail takes the line number from it.
            current_ = &c;
            const bool ok = Execute(c);
            // Asked before `ok`: a wait broken off by a signal returns false without a message,
            // and the run then has to end with the world's exit code rather than 1.
            if (World::StopSignal() != 0) {
                std::fprintf(stderr, "%s:%d: stopped by signal %d\n", script_.file.c_str(), c.line,
                             World::StopSignal());
                return world_->exitCode();
            }
            if (!ok) return 1;
            // A quit by the game after a command that succeeded ends the script early, and the run
            // still returns 0. After a restart this asks the new world, so the old game's quit
            // does not count.
            if (world_->quitRequested()) break;
        }
        std::printf("%s: %zu commands, every expectation met\n", script_.file.c_str(),
                    script_.commands.size());
        return 0;
    }

    // Always returns false, so that a command can report and fail in one return statement.
    bool Fail(const std::string& message) {
        std::fprintf(stderr, "%s:%d: %s\n", script_.file.c_str(), current_->line, message.c_str());
        return false;
    }

    // The game was asked to quit (a signal, or the game itself) while a command waited.
    bool Stopped() {
        // On a signal nothing is printed here, since RunCommands prints its own line for it.
        return World::StopSignal() != 0 ? false : Fail("stopped before the command finished (the game quit)");
    }

    // Looked up again at each use, so the runner holds no service pointer across a restart.
    HeadlessServices Headless() { return FindHeadlessServices(); }

    // One frame after an input command lets the input step latch it.
    void Frame() { world_->RunFrames(1); }

    // The condition is asked before the quit and the clock. One that already holds passes without
    // running a frame, and one that comes true on the very last frame still counts.
    bool RunUntil(const std::function<bool()>& done, double seconds, const std::string& what) {
        // Unscaled time goes on while the game is paused with a time scale of 0, so the limit is
        // still reached then.
        const double end = world_->time.unscaledTime + seconds;
        while (!done()) {
            if (world_->quitRequested()) return Stopped();
            // The small slack takes up the rounding of summed frame times: with an end of 30, a
            // clock at 29.9999999999 has reached it.
            if (world_->time.unscaledTime >= end - 1e-9)
                return Fail("gave up after " + std::to_string(seconds) + " s waiting for " + what);
            Frame();
        }
        return true;
    }

    bool Execute(const Command& c) {
        const auto& a = c.args;
        switch (c.kind) {
            case CommandKind::Wait:
                return DoWait(a);
            case CommandKind::Press: {
                if (a.size() == 2) {
                    InputFeed::PointerPressed({ToFloat(a[0]), ToFloat(a[1])});
                } else if (auto r = UiAutomation::Press(UiAutomation::Find(a[0])); !r) {
                    return Fail("press " + a[0] + ": " + r.message);
                }
                Frame();
                return true;
            }
            case CommandKind::Move:
                InputFeed::PointerMoved({ToFloat(a[0]), ToFloat(a[1])});
                Frame();
                return true;
            case CommandKind::Release:
                UiAutomation::Release();
                Frame();
                return true;
            case CommandKind::Tap: {
                GameObject* target = UiAutomation::Find(a[0]);
                // Tested apart from the tap itself, so that the message tells a missing object
                // from one that refuses the tap.
                if (!target) return Fail("tap " + a[0] + ": no such object");
                if (auto r = UiAutomation::Tap(target); !r) return Fail("tap " + a[0] + ": " + r.message);
                Frame();
                return true;
            }
            case CommandKind::Ad:
                return DoAd(a);
            case CommandKind::Remote:
                return DoRemote(a);
            case CommandKind::Call:
                return DoCall(a);
            case CommandKind::Level:
                return DoLevel(a[0]);
            case CommandKind::Store:
                // No frame runs here, so the value is in the store before the game takes its next
                // step.
                if (a[1] == "int")
                    PlayerPrefs::SetInt(a[0], ToInt(a[2]));
                else if (a[1] == "float")
                    PlayerPrefs::SetFloat(a[0], ToFloat(a[2]));
                else
                    PlayerPrefs::SetString(a[0], a[2]);
                return true;
            case CommandKind::Expect:
                return DoExpect(a);
            case CommandKind::Log: {
                std::string text;
                // The words are joined by single spaces; wider gaps survive only inside quotes.
                for (const auto& w : a) text += (text.empty() ? "" : " ") + w;
                Log::Info("script: ", text);
                return true;
            }
            case CommandKind::Screenshot: {
                // The next frame is drawn, then written.
                if (!screenshot_)
                    return Fail("screenshot " + a[0] +
                                ": no window draws the game in this run (leave out --headless)");
                Frame();
                std::string error;
                if (!screenshot_(a[0], error)) return Fail("screenshot: " + error);
                return true;
            }
            case CommandKind::Shop: {
                std::string failure;
                // The callback lets the shop code run frames between its own steps without knowing
                // the World. It goes through world_, so after a restart it runs the new game. The
                // garage command works the same way.
                return RunShopCommand(
                           a, [this] { Frame(); }, failure)
                           ? true
                           : Fail("shop: " + failure);
            }
            case CommandKind::Garage: {
                std::string failure;
                return RunGarageCommand(
                           a, [this] { Frame(); }, failure)
                           ? true
                           : Fail("garage: " + failure);
            }
            case CommandKind::Tuning:
            case CommandKind::Asset:
                return true;  // applied before the game read its data (PrepareScenarioData)
            case CommandKind::Restart:
                // An empty callback means that this run has no way to restart. It is tested first,
                // so the refusal leaves the old game untouched.
                if (!restart_)
                    return Fail("restart: this run cannot restart the game (a script in a window cannot)");
                Log::Info("script: the game quits and starts again");
                // Lets go of the pointer while the old game still exists; no frame runs for it.
                UiAutomation::Release();
                {
                    // The device's clock does not change with the game: a clock the script set
                    // stands where it was (the clock belongs to the world, which is new).
                    const std::optional<LocalDateTime> clock =
                        clockSet_ ? std::optional(LocalTime::Now()) : std::nullopt;
                    // The clock has to be read before this call and set after it, as the call
                    // exchanges the world that owns it. From here on world_ is the new game. If
                    // the script had not set a clock, the new world keeps its own.
                    world_ = &restart_();
                    if (clock) LocalTime::Set(*clock);
                }
                return true;
            case CommandKind::Drive: {
                std::string failure;
                // Drive gets the World itself instead of a frame callback, and its failure text is
                // printed without a prefix.
                return RunDriveCommand(a, *world_, failure) ? true : Fail(failure);
            }
            case CommandKind::Clock:
            case CommandKind::Web: {
                std::string error;
                // `clock advance` counts as setting the clock just as `clock set` does; only
                // `clock device` clears the flag. It changes before the command runs, which does
                // no harm on failure because a failure ends the script.
                if (c.kind == CommandKind::Clock) clockSet_ = a[0] != "device";
                const bool ok =
                    c.kind == CommandKind::Clock ? RunClockCommand(c, error) : RunWebCommand(c, error);
                return ok ? true : Fail(error);
            }
        }
        return Fail("unknown command");
    }

    bool DoWait(const std::vector<std::string>& a) {
        if (a[0] == "frames") {
            // The two counted waits return true whatever happens meanwhile. If the game quits
            // during one, RunCommands ends the script with 0, whereas a quit during `until` or a
            // wait in game seconds is a failure through Stopped.
            world_->RunFrames(ToInt(a[1]));
            return true;
        }
        if (a[0] == "real") {
            world_->RunSeconds(ToFloat(a[1]));
            return true;
        }
        if (a[0] == "until") {
            double within = kDefaultUntilSeconds;
            // Found from the end because `active` takes one word more than `state`: `until state
            // Running within 5` has `within` at index 3, `until active Menu yes within 5` at index
            // 4.
            if (a.size() >= 4 && a[a.size() - 2] == "within") within = ToFloat(a.back());
            if (a[1] == "state") {
                const std::string want = a[2];
                return RunUntil([&] { return CurrentState() == want; }, within, "state " + want);
            }
            const std::string name = a[2];
            const bool want = a[3] == "yes";
            return RunUntil(
                [&] {
                    // Looked up again on every frame, as the object may appear or go away during
                    // the wait. A missing object meets neither yes nor no, so waiting for "no"
                    // does not pass on a misspelt name.
                    GameObject* go = UiAutomation::Find(name);
                    return go && go->activeInHierarchy() == want;
                },
                within, name + (want ? " active" : " inactive"));
        }
        // Scaled game time: frames run until the game clock has moved on by SECONDS.
        const double end = world_->time.time + ToFloat(a[0]);
        int64_t guard = 0;
        // The slack keeps rounding from costing one more frame: with an end of 2, a clock at
        // 1.99999995 has arrived.
        while (world_->time.time + 1e-7 < end) {
            if (world_->quitRequested()) return Stopped();
            // With a time scale of 0 the game clock stands still and the loop would never end. The
            // limit is 216000 frames, one hour at 60 frames a second, and it also bounds a wait on
            // a clock that does move.
            if (++guard > 60 * 3600) return Fail("game time does not advance (time scale 0?)");
            Frame();
        }
        return true;
    }

    bool DoAd(const std::vector<std::string>& a) {
        AdSimulator* ads = Headless().ads;
        if (!ads) return Fail("ad: the ad service is not the headless simulator");
        if (a[0] == "ready") {
            // One word sets both kinds of ad; a script cannot make only one of them ready.
            ads->SetRewardedReady(a[1] == "yes");
            ads->SetInterstitialReady(a[1] == "yes");
            return true;
        }
        if (a[0] == "shows") {
            ads->SetShowPolls(ToInt(a[1]));
            return true;
        }
        if (a[0] == "interstitial") {
            // The check allows only closed and failed here, so whatever is not closed is a failure
            // to show.
            ads->QueueInterstitialOutcome(a[1] == "closed" ? InterstitialOutcome::Closed
                                                           : InterstitialOutcome::FailedToShow);
            return true;
        }
        const int count = a.size() > 1 ? ToInt(a[1]) : 1;
        // The starting value serves the word `rewarded`; the three tests below replace it for the
        // others.
        RewardedOutcome o = RewardedOutcome::Rewarded;
        if (a[0] == "closed") o = RewardedOutcome::Closed;
        if (a[0] == "failed") o = RewardedOutcome::FailedToShow;
        if (a[0] == "twice") o = RewardedOutcome::RewardedTwice;
        // Each repeat queues one outcome more: `ad closed 3` adds three, and a count of 0 adds
        // none.
        for (int i = 0; i < count; ++i) ads->QueueRewardedOutcome(o);
        return true;
    }

    bool DoRemote(const std::vector<std::string>& a) {
        RemoteConfigSimulator* remote = Headless().remoteConfig;
        if (!remote) return Fail("remote: the remote configuration is not the headless simulator");
        if (a[0] == "fetch") {
            static const std::pair<const char*, FetchScript> outcomes[] = {
                {"success", FetchScript::Success},
                {"failure", FetchScript::Failure},
                {"throttled", FetchScript::Throttled},
                {"pending", FetchScript::Pending},
                {"cancelled", FetchScript::Cancelled}};
            // The outcome is the last word of both forms: `fetch success` has it at index 1,
            // `fetch release success` at index 2.
            const std::string& word = a[1] == "release" ? a[2] : a[1];
            // The names must stay the same as those in the check. A word that is not in the table
            // would change nothing and still count as success.
            for (const auto& [name, outcome] : outcomes) {
                if (word != name) continue;
                // Without `release` the outcome is queued for a fetch; with it, a fetch that is
                // already pending is ended, and it is an error if there is none.
                if (a[1] != "release") {
                    remote->QueueFetchOutcome(outcome);
                } else if (!remote->ReleasePendingFetch(outcome)) {
                    return Fail("remote fetch release: no fetch is pending");
                }
            }
            return true;
        }
        remote->SetServerValue(a[0], RemoteValue(a[1]));
        return true;
    }

    // Calls the scene-bound entries named METHOD of every button (under NAME, if given).
    bool DoCall(const std::vector<std::string>& a) {
        const std::string& method = a[0];
        std::vector<Button*> buttons;
        if (a.size() == 3) {
            GameObject* root = UiAutomation::Find(a[2]);
            if (!root) return Fail("call " + method + ": no object " + a[2]);
            buttons = root->GetComponentsInChildren<Button>(true);
        } else {
            buttons = FindObjectsOfType<Button>(true);
        }
        for (Button* b : buttons) {
            // The first button that accepts the method ends the search, and the buttons after it
            // are not called. The frame runs only once a call was made.
            if (b->onClick.InvokePersistent(method)) {
                Frame();
                return true;
            }
        }
        return Fail("call " + method + ": no control is bound to it");
    }

    bool DoLevel(const std::string& what) {
        GameManager* gm = GameManager::instance.get();
        if (!gm) return Fail("level " + what + ": there is no game manager");
        // These calls go straight to the manager and no frame follows, so a script has to wait
        // before it expects what the game does on later frames.
        if (what == "start")
            gm->GameStart();
        else if (what == "win")
            gm->LevelComplete(2.f, true, true);
        else if (what == "lose")
            gm->LevelComplete(0.5f, false, true);
        else if (what == "skip")
            gm->SkipLevel();
        else if (what == "jadu")
            gm->Jadu();
        else if (what == "hit")
            return Hit();
        return true;
    }

    // A hard hit as a collision makes it: a life lost and the camera's shake.
    bool Hit() {
        GamePlay* play = GamePlay::instance.get();
        if (!play) return Fail("level hit: there is no level");
        play->Hit();
        // The car and its camera may be missing: the hit has been made by then, and only the shake
        // is left out.
        if (CarController* car = CarController::instance.get()) {
            if (FollowCamera* camera = car->playerCamera.get()) camera->CollisionShake();
        }
        return true;
    }

    bool DoExpect(const std::vector<std::string>& a) {
        const std::string& what = a[0];
        std::string failure;
        // Nullopt means that the form belongs to the tests below. Otherwise the answer is final,
        // and `failure` holds the reason when it does not hold.
        if (const auto held = RunQaExpect(a, failure)) return *held ? true : Fail(failure);
        if (what == "key") {
            const std::string& key = a[1];
            const std::string& type = a[2];
            StoredValue stored;
            // Reads the stored value with its type, so that an absent key and a value of another
            // type get different messages.
            if (!PlayerPrefs::Store().Get(key, stored))
                return Fail("expected " + key + " = " + a[3] + ", but it is not stored");
            if (type == "int") {
                // std::get_if gives null when another type is stored, so a stored float 3 does not
                // meet `int 3`.
                const int32_t* got = std::get_if<int32_t>(&stored);
                if (!got || *got != ToInt(a[3]))
                    return Fail("expected " + key + " = " + a[3] + ", got " +
                                (got ? std::to_string(*got) : "another type"));
            } else if (type == "float") {
                const float* got = std::get_if<float>(&stored);
                // Written as "not less than" so that a stored NaN fails too, as every comparison
                // with NaN is false.
                if (!got || !(std::fabs(*got - ToFloat(a[3])) < 1e-4f))
                    return Fail("expected " + key + " = " + a[3] + ", got " +
                                (got ? std::to_string(*got) : "another type"));
            } else {
                const std::string* got = std::get_if<std::string>(&stored);
                if (!got || *got != a[3])
                    return Fail("expected " + key + " = \"" + a[3] + "\", got " +
                                (got ? "\"" + *got + "\"" : "another type"));
            }
            return true;
        }
        if (what == "missing" && a.size() == 3) {
            // Both forms start with `missing`, so the longer one has to be taken first; its name
            // is at index 2, the key of the other at index 1.
            return UiAutomation::Find(a[2]) ? Fail("expected no object " + a[2] + ", there is one") : true;
        }
        if (what == "missing") {
            return PlayerPrefs::HasKey(a[1]) ? Fail("expected " + a[1] + " to be missing, but it is stored")
                                             : true;
        }
        if (what == "state") {
            const std::string got = CurrentState();
            return got == a[1] ? true : Fail("expected game state " + a[1] + ", got " + got);
        }
        if (what == "active") {
            GameObject* go = UiAutomation::Find(a[1]);
            const bool want = a[2] == "yes";
            // A misspelt or absent object is an error either way; `expect missing object` says it is absent.
            if (!go)
                return Fail("expected " + a[1] + (want ? " active" : " inactive") +
                            ", but there is no such object");
            if (go->activeInHierarchy() != want)
                return Fail("expected " + a[1] + (want ? " active" : " inactive") + ", it is not");
            return true;
        }
        if (what == "text") {
            GameObject* go = UiAutomation::Find(a[1]);
            // A missing object and an object without a text end in the same message.
            Text* t = go ? go->GetComponent<Text>() : nullptr;
            if (!t) return Fail("expected a text on " + a[1] + ", there is none");
            // The word count picks the form, as in the check: four is a pattern, five or more a
            // list, three the exact text.
            if (a.size() == 4) {
                return MatchesPattern(t->text, a[3]) ? true
                                                     : Fail("expected text of " + a[1] + " matching \"" +
                                                            a[3] + "\", got \"" + t->text + "\"");
            }
            if (a.size() >= 5) {
                // The words are text, NAME, one, of, so the choices start at index 4. The first
                // equal one is enough.
                for (size_t i = 4; i < a.size(); ++i) {
                    if (t->text == a[i]) return true;
                }
                return Fail("expected text of " + a[1] + " to be one of the given, got \"" + t->text + "\"");
            }
            return t->text == a[2]
                       ? true
                       : Fail("expected text of " + a[1] + " \"" + a[2] + "\", got \"" + t->text + "\"");
        }
        if (what == "newlevels") {
            // Handled before the analytics lookup below, because this count needs only the
            // attribution recorder.
            AttributionRecorder* attribution = Headless().attribution;
            if (!attribution) return Fail("expect: the attribution service is not the headless recorder");
            const int got = attribution->NewLevelNotifications();
            return got == ToInt(a[1])
                       ? true
                       : Fail("expected " + a[1] + " new-level notifications, got " + std::to_string(got));
        }
        // Every form from here on reads this recorder, so it is tested once for them all.
        AnalyticsRecorder* analytics = Headless().analytics;
        if (!analytics) return Fail("expect: the analytics service is not the headless recorder");
        if (what == "progression" || what == "progressions") return ExpectProgression(*analytics, a);
        if (what == "events") {
            int n = 0;
            // Counts the plain events only. `expect event` looks through the design events as
            // well, so it can find a name that counts 0 here.
            for (const auto& e : analytics->Events()) n += e.name == a[1] ? 1 : 0;
            return n == ToInt(a[2])
                       ? true
                       : Fail("expected " + a[2] + " events " + a[1] + ", got " + std::to_string(n));
        }
        // expect event NAME [k=v ...]: some recorded event (or design event, whose custom fields
        // are its parameters) with that name and those parameters.
        auto matches = [&a](const std::string& name, const Json& parameters) {
            // Only the listed parameters are compared; further ones on the recorded event do not
            // matter.
            if (name != a[1]) return false;
            for (size_t i = 2; i < a.size(); ++i) {
                // Splits at the first '=', so the value may hold more of them: `query=a=b` is the
                // parameter query with the value a=b. The check has made sure that there is one.
                const auto eq = a[i].find('=');
                const Json* v = parameters.Find(a[i].substr(0, eq));
                // A parameter that was not recorded fails the event just as a wrong value does.
                if (!v || !JsonMatches(*v, a[i].substr(eq + 1))) return false;
            }
            return true;
        };
        // Any recorded event will do, not just the latest, so one from early in the run still
        // meets the expectation.
        for (const auto& e : analytics->Events()) {
            if (matches(e.name, e.parameters)) return true;
        }
        for (const auto& e : analytics->DesignEvents()) {
            if (matches(e.eventId, e.customFields)) return true;
        }
        return Fail("expected an analytics event " + a[1] + " with the given parameters; none was recorded");
    }

    // expect progression STATUS LEVEL: the latest progression event has that status and level.
    // expect progressions STATUS|all COUNT: exactly COUNT progression events of that status.
    bool ExpectProgression(const AnalyticsRecorder& analytics, const std::vector<std::string>& a) {
        const auto& events = analytics.ProgressionEvents();
        if (a[0] == "progressions") {
            int n = 0;
            for (const auto& e : events) {
                // The condition as a whole, both sides of the ||, decides between 1 and 0; `all`
                // counts every status.
                n += a[1] == "all" || a[1] == ProgressionStatusName(e.status) ? 1 : 0;
            }
            return n == ToInt(a[2]) ? true
                                    : Fail("expected " + a[2] + " progression events " + a[1] + ", got " +
                                           std::to_string(n));
        }
        if (events.empty())
            return Fail("expected progression " + a[1] + " " + a[2] + ", but none was recorded");
        // There is at least one event here, so back() is valid. Only the newest counts: after
        // start 3, complete 3, start 4 the expectation `complete 3` fails, because the latest is
        // start 4.
        const auto& last = events.back();
        if (ProgressionStatusName(last.status) == a[1] && last.level == a[2]) return true;
        return Fail("expected the latest progression event " + a[1] + " level " + a[2] + ", got " +
                    std::string(ProgressionStatusName(last.status)) + " level " + last.level);
    }

    // The script and the two callbacks are held by reference and must outlive the run. The world
    // is a pointer because a restart has to point it elsewhere.
    const Script& script_;
    World* world_;
    const ScreenshotWriter& screenshot_;
    const GameRestarter& restart_;
    bool clockSet_ = false;  // a clock command set the local clock (not back to the device's)
    // Null until the first command is taken up. Fail reads it without a test, so it may only be
    // called while a command runs.
    const Command* current_ = nullptr;
};

}  // namespace

// Returns 0 when the script got through, 1 when a command failed, and the world's exit code after
// a signal. The Runner lives only for this call, so the references it holds stay valid.
int RunScript(const Script& script, World& world, const ScreenshotWriter& screenshot,
              const GameRestarter& restart) {
    return Runner(script, world, screenshot, restart).Run();
}

}  // namespace td::automation
