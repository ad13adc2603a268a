#pragma once
// The built-in bot (`tapdrive --headless --autoplay N`): from the current store it plays N levels
// of the real game as a player would, with the same pointer input a finger gives: it holds and
// drags the steering control along each level's driving line, lifts to brake and to wait for
// gates and moving obstacles, and taps through the end-of-level screens to the next level. Per
// level it prints one line: id, outcome, lives left, time and coins.
#include <cstdio>
#include <string>

namespace td {
class World;
}

namespace td::bot {

struct LevelReport {
    int id = 0;
    bool won = false;
    bool timedOut = false;  // still playing at the time limit, or a blind car that stopped moving
    int livesLeft = 0;
    float seconds = 0.f;
    int coins = 0;
    float margin = 1e9f;  // the least clearance to a hazard while playing (ClearanceWatch)
};

// How the level is played: the bot; a finger held on the steering control that never steers or
// lifts; or the bot's steering along the driving line at full throttle, never lifting.
enum class Strategy { Bot, Hold, Line };

struct PlayOptions {
    Strategy strategy = Strategy::Bot;
    float startDelay = 0.f;  // seconds between the level being ready and the first touch
    // A blind strategy's car that has not moved for a few seconds ends the play as stuck; off, it
    // plays on to the level's end or the time limit (a gate that opens, an obstacle that swings
    // away may still let a held finger through).
    bool stopWhenStuck = true;
};

// "level 7: won, lives 3, time 24.5 s, coins 0".
std::string FormatReport(const LevelReport& report);

// Plays one level from the moment it is ready for its first touch; false when no level became
// ready within `waitSeconds`.
bool PlayLevel(World& world, LevelReport& report, float waitSeconds = 60.f, const PlayOptions& options = {});
// After a level's end: taps through the screens until the next level scene is in.
bool ContinueToNextLevel(World& world, float waitSeconds = 60.f);

// Plays `levels` levels from the scene that is loading now; one line per level on `out`.
// Returns 0 when every level was won, 1 otherwise.
int RunAutoplay(World& world, int levels, std::FILE* out);

}  // namespace td::bot
