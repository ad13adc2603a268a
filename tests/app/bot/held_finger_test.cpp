// No level is won by a finger held on the steering control from the first touch to the end, never
// steering and never lifting: every one of the 22 levels, from a fresh store, at starts spread
// over the first ten seconds after the level is ready (the moving hazards stand elsewhere at each).
// A car that stops against something plays on to the level's end or the time limit: a gate that
// opens or an obstacle that swings away might still let it through. One test per level, so the
// levels run side by side and a failure names its level.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "app/bot/difficulty_report.h"

namespace td {
namespace {

class HeldFinger : public testing::TestWithParam<int> {};

TEST_P(HeldFinger, WinsNoStartOfTheLevel) {
    const int id = GetParam();
    for (const float delay : {0.f, 3.3f, 6.7f, 10.f}) {
        SCOPED_TRACE("level " + std::to_string(id) + ", start after " + std::to_string(delay) + " s");
        bot::PlayOptions hold;
        hold.strategy = bot::Strategy::Hold;
        hold.startDelay = delay;
        hold.stopWhenStuck = false;
        const std::optional<bot::LevelReport> report = bot::PlayFromFreshStore(id, hold);
        ASSERT_TRUE(report) << "the level never became ready";
        EXPECT_EQ(report->id, id);
        EXPECT_FALSE(report->won) << bot::FormatReport(*report);
        std::printf("level %2d, start %4.1f s: %s\n", id, static_cast<double>(delay),
                    bot::FormatReport(*report).c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, HeldFinger, testing::Range(1, 23),
                         [](const testing::TestParamInfo<int>& level) {
                             return "level_" + std::to_string(level.param);
                         });

}  // namespace
}  // namespace td
