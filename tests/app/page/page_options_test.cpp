// The options a web page's address carries for the game (?level=5&seed=3&garage=vehicle_shop):
// good values are taken, bad ones are logged naming the option and leave the default, other keys
// are left alone.
#include <gtest/gtest.h>

#include "app/page/page_options.h"
#include "tests/support/log_capture.h"

namespace td::test {
namespace {

TEST(PageOptions, GoodValuesAreTaken) {
    app::Options o;
    LogCapture log;
    app::ApplyPageOptions("?level=5&seed=3&garage=vehicle_shop&utm_source=mail", o);
    EXPECT_EQ(o.level, 5);
    EXPECT_EQ(o.seed, 3u);
    EXPECT_EQ(o.garage, GarageStyle::VehicleShop);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_FALSE(log.Contains("utm_source"));

    // Percent-encoding and form spaces are decoded before the check; no '?' is needed.
    app::Options encoded;
    app::ApplyPageOptions("%6Cevel=%32%32&garage=hub", encoded);
    EXPECT_EQ(encoded.level, 22);
    EXPECT_EQ(encoded.garage, GarageStyle::Hub);

    app::Options none;
    app::ApplyPageOptions("", none);
    app::ApplyPageOptions("?", none);
    EXPECT_FALSE(none.level || none.seed || none.garage);
}

TEST(PageOptions, BadValuesAreLoggedAndTheDefaultsStay) {
    struct Case {
        const char* query;
        const char* logged;  // in the error line
    };
    const Case cases[] = {
        {"?level=abc", "?level=abc is refused (--level needs a level from 1 to 22)"},
        {"?level=0", "?level=0 is refused"},
        {"?level=23", "?level=23 is refused"},
        {"?level=5x", "?level=5x is refused"},
        {"?level", "?level= is refused"},
        {"?level=", "?level= is refused"},
        {"?seed=-1", "?seed=-1 is refused (--seed needs a whole number from 0 to 4294967295)"},
        {"?seed=4294967296", "?seed=4294967296 is refused"},
        {"?seed=3+4", "?seed=3 4 is refused"},
        {"?garage=shop", "?garage=shop is refused (--garage needs hub or vehicle_shop)"},
        {"?garage=%0Ahub", "?garage=?hub is refused"},  // a line break is not written to the log
    };
    for (const Case& c : cases) {
        app::Options o;
        LogCapture log;
        app::ApplyPageOptions(c.query, o);
        EXPECT_FALSE(o.level || o.seed || o.garage) << c.query;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.query;
        EXPECT_TRUE(log.ContainsError(c.logged))
            << c.query << ": " << (log.lines.empty() ? "" : log.lines[0].text);
        EXPECT_TRUE(log.ContainsError("the game plays with")) << c.query;
    }

    // One bad option leaves the good ones beside it.
    app::Options o;
    LogCapture log;
    app::ApplyPageOptions("?level=99&seed=7", o);
    EXPECT_FALSE(o.level);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(PageOptions, AVeryLongValueIsCutInTheLog) {
    app::Options o;
    LogCapture log;
    app::ApplyPageOptions("?seed=" + std::string(5000, '9'), o);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_FALSE(o.seed);
    EXPECT_LT(log.lines.back().text.size(), 300u);
}

}  // namespace
}  // namespace td::test
