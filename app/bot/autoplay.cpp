/*
 * Plays the game frame by frame through simulated touches and turns what happened into reports.
 * RunAutoplay alternates PlayLevel, which waits until a level accepts a touch, plays it to its end
 * and fills in a LevelReport, with ContinueToNextLevel, which taps through the screens in between.
 * Both advance the World themselves, one input decision before each frame, and read the outcome
 * from the game's singletons. Those can be null or belong to another scene after a frame, so they
 * are fetched again instead of kept. Waits are counted in frames, 60 to the second, not in wall
 * time.
 */
#include "app/bot/autoplay.h"

#include <chrono>
#include <cmath>
#include <sstream>

#include "app/bot/clearance.h"
#include "app/bot/level_driver.h"
#include "content/levels/level_course.h"
#include "content/levels/level_hud.h"
#include "content/levels/level_loader.h"
#include "engine/core/world.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_play.h"
#include "game/flow/level_manager.h"
#include "game/rewards/resources_manager.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

namespace td::bot {

namespace {

constexpr float kLevelTimeLimit = 180.f;  // seconds of frames before a level counts as stuck
// A blind finger that has not moved the car this far in this long is stuck against something.
constexpr float kStuckDistance = 1.f;
constexpr float kStuckSeconds = 6.f;

// The screens between two levels, in the order a player who wants the next level taps them:
// pass over a level-up car revealed on the win card, collect the payout, retry a lost level, play
// an offered hard level, decline the offers.
const char* const kOnwardButtons[] = {"loseItBtn",         "rejectButton",       "btn_Retry_fail",
                                      "_btnPlayHardLevel", "btn_NoAcceleration", "NothxBtn",
                                      "loseBtn",           "btn_RateLater",      "btn_RateLaterNew"};

GameObject* SteeringControl() {
    return UiAutomation::Find(content::kSteeringControlName);
}

// Why the level cannot be played yet; empty when it can.
std::string NotReady() {
    // The order matters: `play` is tested before its members are read, and the first reason found
    // is the one reported.
    GamePlay* play = GamePlay::instance;
    if (SceneManager::GetActiveScene().buildIndex != 2) return "the level scene is not loaded";
    if (!play || !play->activeLevel) return "no level is placed";
    if (!play->activeCar) return "no active car";
    // A scene without a game manager can still be ready; only a manager in another state holds the
    // level back.
    if (GameManager* gm = GameManager::instance; gm && gm->gameState != GameStates::Ready)
        return "the game is in state " + std::to_string(static_cast<int>(gm->gameState));
    GameObject* control = SteeringControl();
    if (!control) return "no steering control";
    const UiActionResult tap = UiAutomation::CanTap(control);
    return tap.ok() ? std::string() : tap.message;
}

bool LevelReady() {
    return NotReady().empty();
}

// Without a game manager the end is read from GamePlay: gone altogether, or showing its level-up
// panel.
bool LevelOver() {
    GameManager* gm = GameManager::instance;
    if (gm) return gm->gameState == GameStates::LevelComplete || gm->gameState == GameStates::LevelFailed;
    GamePlay* play = GamePlay::instance;
    return !play || (play->levelUpPanel && play->levelUpPanel->activeSelf());
}

// Runs frames until `done` holds, at most `seconds` * 60 of them (60 s is 3600). The test comes
// before each frame, so a condition that already holds costs none, and once more after the last. A
// requested quit ends the wait early with whatever `done` says then.
bool RunUntil(World& world, float seconds, bool (*done)()) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60.f); ++frame) {
        if (done() || world.quitRequested()) return done();
        world.RunFrames(1);
    }
    return done();
}

}  // namespace

std::string FormatReport(const LevelReport& r) {
    std::ostringstream line;
    line << "level " << r.id << ": "
         << (r.won        ? "won"
             : r.timedOut ? "stuck"
                          : "lost")
         << ", lives " << r.livesLeft << ", time " << std::round(r.seconds * 10.f) / 10.f << " s, coins "
         << r.coins;
    return line.str();
}

bool PlayLevel(World& world, LevelReport& report, float waitSeconds, const PlayOptions& options) {
    if (!RunUntil(world, waitSeconds, &LevelReady)) return false;
    world.RunFrames(static_cast<int64_t>(std::lround(options.startDelay * 60.f)));
    GamePlay* play = GamePlay::instance;
    report = LevelReport{};
    // Without a level manager the id comes from GamePlay's index, which counts from 0.
    report.id = LevelManager::instance ? LevelManager::instance->currentLevelId : play->index + 1;
    content::LevelLoadResult loaded = content::LoadLevelFile(report.id);
    // A level file that cannot be loaded still leaves the driver a course to follow.
    content::LevelData level = loaded.level ? *loaded.level : content::FallbackLevel(report.id);
    LevelDriver driver(std::move(level), play->activeLevel, play->activeCar, SteeringControl());
    driver.SetNeverLift(options.strategy == Strategy::Line);
    ClearanceWatch watch(play->activeLevel, play->ActiveCarObject());
    // Held as a Ref, since the car may be destroyed while frames run; the loop tests it before
    // each use.
    Ref<GameObject> car = play->ActiveCarObject();

    int frames = 0;
    const int limit = static_cast<int>(kLevelTimeLimit * 60.f);
    const int stuckFrames = static_cast<int>(kStuckSeconds * 60.f);
    Vector3 lastMoved = car ? car->transform()->position() : Vector3{};
    int movedAt = 0;
    bool stuck = false;
    while (!LevelOver() && frames < limit && !world.quitRequested()) {
        // The driver decides anew before each frame. Hold presses once, before the first frame,
        // and the finger then stays down until the Release after the loop; if the control cannot
        // be tapped at that moment, the press is not tried again.
        if (options.strategy != Strategy::Hold) {
            driver.Step();
        } else if (frames == 0) {
            GameObject* control = SteeringControl();
            if (control && UiAutomation::CanTap(control).ok()) UiAutomation::Press(control);
        }
        world.RunFrames(1);
        ++frames;
        // Frames outside the running state do not count towards the margin.
        if (GameManager* gm = GameManager::instance; !gm || gm->gameState == GameStates::Running)
            watch.Measure();
        // The bot is exempt because it stands still on purpose, waiting for gates and obstacles.
        if (options.strategy != Strategy::Bot && options.stopWhenStuck && car) {
            const Vector3 at = car->transform()->position();
            // The reference point moves only once the car is more than 1 m from it, so a slow
            // crawl still counts as moving: at 0.5 m/s it is renewed about every 2 s, well inside
            // the 360 frames allowed.
            if (Vector3::Distance(at, lastMoved) > kStuckDistance) {
                lastMoved = at;
                movedAt = frames;
            } else if (frames - movedAt > stuckFrames) {
                stuck = true;
                break;
            }
        }
    }
    report.seconds = static_cast<float>(frames) / 60.f;
    // Read before the settling frames below, which could change the answer. Leaving the loop by
    // the frame limit or a requested quit also counts as timed out, and a timed-out level is never
    // reported as won.
    report.timedOut = stuck || !LevelOver();
    report.margin = watch.least();
    if (GamePlay* p = GamePlay::instance) report.livesLeft = p->lives;
    if (ResourcesManager* coins = ResourcesManager::instance) report.coins = coins->coinCounter;
    driver.Lift();
    if (options.strategy == Strategy::Hold) UiAutomation::Release();
    // The game manager settles the outcome on the frame after the level's end.
    for (int wait = 0; wait < 30; ++wait) {
        // Waits at most 30 frames, half a second, for the manager's `onceCheck`; without a manager
        // one frame is enough.
        world.RunFrames(1);
        GameManager* gm = GameManager::instance;
        if (!gm || gm->onceCheck) break;
    }
    if (GameManager* gm = GameManager::instance)
        report.won = !report.timedOut && gm->_levelBool;
    else if (GamePlay* p = GamePlay::instance)
        report.won = !report.timedOut && p->lives > 0;
    // True says the level was played, not that it was won.
    return true;
}

bool ContinueToNextLevel(World& world, float waitSeconds) {
    // The Ref goes empty when the old level's GamePlay is destroyed. Until then LevelReady could
    // be answering for the level just finished, so both conditions are needed.
    Ref<GamePlay> previous = GamePlay::instance;
    for (int frame = 0; frame < static_cast<int>(waitSeconds * 60.f) && !world.quitRequested(); ++frame) {
        if (!previous && LevelReady()) return true;
        // Looks for a button four times a second and taps at most one each time, the first in the
        // list's order that can be tapped, which leaves the screens frames to react.
        if (frame % 15 == 0) {
            for (const char* name : kOnwardButtons) {
                GameObject* button = UiAutomation::Find(name);
                if (button && UiAutomation::CanTap(button).ok()) {
                    UiAutomation::Tap(button);
                    break;
                }
            }
        }
        world.RunFrames(1);
    }
    return !previous && LevelReady();
}

int RunAutoplay(World& world, int levels, std::FILE* out) {
    int won = 0;
    // Game time (the virtual clock's unscaled seconds) over wall time, for the summary line.
    const double gameStart = world.time.unscaledTime;
    const auto wallStart = std::chrono::steady_clock::now();
    for (int played = 0; played < levels; ++played) {
        LevelReport report;
        const bool ready = PlayLevel(world, report);
        // Tested before `ready`, because a quit can also make PlayLevel return false; the run then
        // ends with the World's own exit code. The interrupted level is not in the count.
        if (world.quitRequested()) {
            std::fprintf(out, "autoplay: stopped after %d levels, %d won\n", played, won);
            return world.exitCode();
        }
        if (!ready) {
            std::fprintf(out, "autoplay: no level ready to play after %d levels (%s)\n", played,
                         NotReady().c_str());
            return 1;
        }
        std::fprintf(out, "%s\n", FormatReport(report).c_str());
        std::fflush(out);
        if (report.won) ++won;
        // The end screens may never come for a stuck level, so the run stops here; the summary
        // still prints and the result is 1.
        if (report.timedOut) break;
        if (played + 1 < levels && !ContinueToNextLevel(world)) {
            if (world.quitRequested()) continue;  // reported at the top of the next round
            std::fprintf(out, "autoplay: the next level never became ready (%s)\n", NotReady().c_str());
            return 1;
        }
    }
    const double game = world.time.unscaledTime - gameStart;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::fprintf(out, "autoplay: %d of %d levels won (%.0f s of game time in %.1f s, %.0fx real time)\n", won,
                 levels, game, wall, wall > 0 ? game / wall : 0.0);
    return won == levels ? 0 : 1;
}

}  // namespace td::bot
