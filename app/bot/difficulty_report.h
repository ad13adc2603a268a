#pragma once
// The difficulty report (`tapdrive --headless --difficulty [LEVELS]`): a developer's tool that
// plays each level from a fresh store with three strategies, each over several start delays
// after the level is ready, and prints one table row per level: how many starts a finger held
// on the steering control wins (never steering, never lifting), how many the driving line at
// full throttle wins (steering along the line, never lifting), how many the bot wins, the bot's
// time, the fewest lives it kept and its tightest margin (the least clearance it had to a hazard
// or a closed gate). Closing lines check the difficulty targets on the levels played.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/bot/autoplay.h"

namespace td::bot {

struct DifficultyOptions {
    std::vector<int> levels;  // level ids, in the order played
    int starts = 11;          // start delays, spread evenly over 0..maxDelay seconds
    float maxDelay = 10.f;
};

// One level's row.
struct DifficultyRow {
    int id = 0;
    int starts = 0;
    int holdWins = 0, lineWins = 0, botWins = 0;
    float botSeconds = 0.f;  // mean time of the bot's won starts
    int botLives = 3;        // fewest lives the bot kept
    float botMargin = 1e9f;  // tightest margin over the bot's starts
};

// "2-22", "1,4,9", "3-5,8"; false (and `error`) on anything else or an id outside 1..maxId.
bool ParseLevelList(const std::string& text, int maxId, std::vector<int>& levels, std::string& error);

// One start of level `id` in a world of its own, from a fresh in-memory store; nothing when the
// level never became ready for its first touch.
std::optional<LevelReport> PlayFromFreshStore(int id, const PlayOptions& options);

// Plays and prints the table on `out`; 0 when the levels played meet the targets.
int RunDifficultyReport(const DifficultyOptions& options, std::FILE* out);

// The targets on a set of rows; each failure as one line ("level 9: the line wins 4 of 11").
std::vector<std::string> CheckDifficultyTargets(const std::vector<DifficultyRow>& rows);

}  // namespace td::bot
