/*
 * Measures how hard levels are by playing each from several start delays with three strategies,
 * then checks the results against fixed targets. RunDifficultyReport gathers the plays of a level
 * into one DifficultyRow, prints it at once, and hands the rows to CheckDifficultyTargets at the
 * end. Each play goes through PlayFromFreshStore, which replaces the process-wide store and
 * services and builds a World of its own, so no progress carries over from one play to the next.
 * Whatever store and services the caller had installed are gone afterwards.
 */
#include "app/bot/difficulty_report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>

#include "app/bot/autoplay.h"
#include "app/sounds/game_sounds.h"
#include "content/levels/level_loader.h"
#include "content/register_content.h"
#include "engine/core/world.h"
#include "engine/prefs/memory_store.h"
#include "game/flow/player_keys.h"
#include "game/flow/scene_loaader.h"
#include "game/ui/ui_manager.h"
#include "platform/prefs.h"
#include "platform/services.h"

namespace td::bot {

namespace {

// The difficulty targets.
constexpr int kLineFromLevel = 6;  // from this level on the line at full throttle wins
// Scaled to the number of starts when checked.
constexpr int kLineWinsOf11 = 2;   // at most this many of 11 starts
constexpr float kGoodTimeMin = 20.f, kGoodTimeMax = 60.f;

// One start of one level in a world of its own, from a fresh store (a level that never became
// ready counts as lost).
LevelReport PlayOnce(int id, Strategy strategy, float delay) {
    PlayOptions options;
    options.strategy = strategy;
    options.startDelay = delay;
    LevelReport report = PlayFromFreshStore(id, options).value_or(LevelReport{});
    report.id = id;
    return report;
}

std::string Margin(float m) {
    // A margin still near its starting 1e9 means no hazard was ever within reach.
    if (m > 1e8f) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f m", static_cast<double>(m));
    return text;
}

// The slope of a least-squares line through (x, y).
float Slope(const std::vector<float>& x, const std::vector<float>& y) {
    const size_t n = x.size();
    // Too few points, or points that all share one x, give 0, which the trend checks count as a
    // miss in either direction. For x 1, 2, 3 and y 10, 20, 30, sxy is 20 and sxx is 2, so the
    // slope is 10.
    if (n < 2) return 0.f;
    float mx = 0, my = 0;
    for (size_t i = 0; i < n; ++i) mx += x[i], my += y[i];
    mx /= static_cast<float>(n);
    my /= static_cast<float>(n);
    float sxy = 0, sxx = 0;
    for (size_t i = 0; i < n; ++i) sxy += (x[i] - mx) * (y[i] - my), sxx += (x[i] - mx) * (x[i] - mx);
    return sxx > 0 ? sxy / sxx : 0.f;
}

}  // namespace

std::optional<LevelReport> PlayFromFreshStore(int id, const PlayOptions& options) {
    Services::Reset();
    PlayerPrefs::Install(std::make_unique<MemoryStore>());
    Services::InstallHeadlessDefaults();
    LevelReport report;
    report.id = id;
    bool ready = false;
    {
        // The inner block destroys the World before the services and the store are taken away,
        // since its teardown may still use them.
        World world;
        // These statics outlive a World, so each play has to set them again.
        SceneLoaader::checkBefore = false;
        SceneLoaader::delaySceneLoader = 0.f;
        UiManager::onceloading = true;
        sounds::RegisterGameSounds();
        content::RegisterContent();
        // The keys count levels from 0: level 7 is stored as 6. They must be written before the
        // scene loads.
        Keys::MainLevelNo.Set(id - 1);
        Keys::ListLevelNo.Set(id - 1);
        Keys::LevelId.Set(id - 1);
        Keys::RateUsDemo.Set(1);
        SceneManager::LoadScene(0);
        ready = PlayLevel(world, report, 60.f, options);
    }
    Services::Reset();
    PlayerPrefs::Install(nullptr);
    if (!ready) return std::nullopt;
    return report;
}

bool ParseLevelList(const std::string& text, int maxId, std::vector<int>& levels, std::string& error) {
    levels.clear();
    size_t at = 0;
    // Reads one id at `at` and moves past it only if it lies in 1 to `maxId`. A minus sign parses
    // as a number but fails the lower bound.
    auto number = [&](int& out) {
        const char* begin = text.data() + at;
        const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), out);
        if (ec != std::errc{} || out < 1 || out > maxId) return false;
        at += static_cast<size_t>(end - begin);
        return true;
    };
    while (at < text.size()) {
        int from = 0, to = 0;
        if (!number(from)) break;
        to = from;
        if (at < text.size() && text[at] == '-') {
            ++at;
            if (!number(to) || to < from) break;
        }
        // Order and duplicates are kept: "4,2-3,2" gives 4, 2, 3, 2.
        for (int id = from; id <= to; ++id) levels.push_back(id);
        // The only success is text that ends right after an id or a range, so an empty list and a
        // trailing comma both fall through to the error.
        if (at == text.size()) return true;
        if (text[at] != ',') break;
        ++at;
    }
    error =
        "levels are ids 1 to " + std::to_string(maxId) + " as a list like 2-22 or 1,4,9, not '" + text + "'";
    // Drops the ids read before the mistake, so a failed parse leaves no partial list.
    levels.clear();
    return false;
}

std::vector<std::string> CheckDifficultyTargets(const std::vector<DifficultyRow>& rows) {
    std::vector<std::string> failures;
    std::vector<float> ids, times, margins;
    for (const DifficultyRow& r : rows) {
        const std::string level = "level " + std::to_string(r.id) + ": ";
        // A finger held from the start, never steering, never lifting, wins no level.
        if (r.holdWins > 0)
            failures.push_back(level + "a held finger wins " + std::to_string(r.holdWins) + " of " +
                               std::to_string(r.starts));
        // Compares lineWins / starts with 2 / 11 in whole numbers. With 11 starts 2 wins pass and
        // 3 fail; with 5 starts a single win already fails, as 11 > 10.
        if (r.id >= kLineFromLevel && r.lineWins * 11 > kLineWinsOf11 * r.starts)
            failures.push_back(level + "the line at full throttle wins " + std::to_string(r.lineWins) +
                               " of " + std::to_string(r.starts));
        if (r.botWins < r.starts)
            failures.push_back(level + "the bot wins only " + std::to_string(r.botWins) + " of " +
                               std::to_string(r.starts));
        // Level 1 is exempt from the time range, and without a win there is no average time to
        // judge.
        if (r.id > 1 && r.botWins > 0 && (r.botSeconds < kGoodTimeMin || r.botSeconds > kGoodTimeMax)) {
            char text[96];
            std::snprintf(text, sizeof text, "the bot takes %.1f s, outside %.0f to %.0f s",
                          static_cast<double>(r.botSeconds), static_cast<double>(kGoodTimeMin),
                          static_cast<double>(kGoodTimeMax));
            failures.push_back(level + text);
        }
        if (r.botWins > 0) {
            ids.push_back(static_cast<float>(r.id));
            times.push_back(r.botSeconds);
            // The cap keeps a level with no hazard in reach, whose margin is 1e9, from swamping
            // the slope.
            margins.push_back(std::min(r.botMargin, 5.f));
        }
    }
    // The trends are judged only over six or more levels the bot won at least once. A flat line
    // misses both targets.
    if (ids.size() >= 6) {
        if (Slope(ids, times) <= 0.f) failures.push_back("the bot's time does not grow across the levels");
        if (Slope(ids, margins) >= 0.f)
            failures.push_back("the bot's margin does not tighten across the levels");
    }
    return failures;
}

int RunDifficultyReport(const DifficultyOptions& options, std::FILE* out) {
    const int starts = std::max(1, options.starts);
    std::fprintf(out, "level  kind      hold   line   bot    bot time  lives  margin\n");
    std::fflush(out);
    std::vector<DifficultyRow> rows;
    for (int id : options.levels) {
        DifficultyRow row;
        row.id = id;
        row.starts = starts;
        float botTime = 0.f;
        for (int s = 0; s < starts; ++s) {
            // Spreads the starts evenly from 0 to maxDelay: three starts with a maxDelay of 1 s
            // wait 0, 0.5 and 1 s. A single start takes 0, which also avoids dividing by zero.
            const float delay =
                starts > 1 ? options.maxDelay * static_cast<float>(s) / static_cast<float>(starts - 1) : 0.f;
            row.holdWins += PlayOnce(id, Strategy::Hold, delay).won ? 1 : 0;
            row.lineWins += PlayOnce(id, Strategy::Line, delay).won ? 1 : 0;
            const LevelReport bot = PlayOnce(id, Strategy::Bot, delay);
            if (bot.won) {
                ++row.botWins;
                botTime += bot.seconds;
            }
            // The row keeps the worst start: a lost one counts as 0 lives, and the least margin
            // includes the starts the bot lost.
            row.botLives = std::min(row.botLives, bot.won ? bot.livesLeft : 0);
            row.botMargin = std::min(row.botMargin, bot.margin);
        }
        // Averages the winning starts alone.
        row.botSeconds = row.botWins > 0 ? botTime / static_cast<float>(row.botWins) : 0.f;
        // Loaded only to name the level's kind; a file that cannot be read prints "?" and the row
        // still counts.
        content::LevelLoadResult level = content::LoadLevelFile(id);
        const char* kind = level.level ? content::LevelTypeName(level.level->levelType) : "?";
        std::fprintf(out, "%5d  %-8s %2d/%-2d  %2d/%-2d  %2d/%-2d  %6.1f s  %5d  %s\n", id, kind,
                     row.holdWins, starts, row.lineWins, starts, row.botWins, starts,
                     static_cast<double>(row.botSeconds), row.botLives, Margin(row.botMargin).c_str());
        std::fflush(out);
        rows.push_back(row);
    }
    const std::vector<std::string> failures = CheckDifficultyTargets(rows);
    for (const std::string& f : failures) std::fprintf(out, "target missed: %s\n", f.c_str());
    std::fprintf(out, "difficulty: %zu levels, %s\n", rows.size(),
                 failures.empty() ? "every target met" : "targets missed");
    return failures.empty() ? 0 : 1;
}

}  // namespace td::bot
