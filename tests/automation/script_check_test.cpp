// The check a script passes before it runs: numbers that cannot mean what they say are refused
// there, with the line, instead of waiting for ever or storing another value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/automation/script.h"

namespace td::automation {
namespace {

bool Accepted(const std::string& line, std::string* why = nullptr) {
    std::vector<std::string> errors;
    const bool ok = ParseScript(line + "\n", "case.tds", errors).has_value();
    if (why && !errors.empty()) *why = errors.front();
    return ok;
}

TEST(ScriptCheck, RefusesNumbersThatAreNotFiniteOrOutOfRange) {
    const char* refused[] = {
        "wait real inf",        "wait nan",           "wait 1e39",
        "wait frames 3e9",      "wait frames 1.5",    "wait frames -2",
        "store currentCash int 3000000000",           "store currentCash int 100.4",
        "store currentCash int 2147483648",           "store speed float inf",
        "expect key currentCash int 100.4",           "expect key currentCash int 1e3",
        "press nan 10",         "move 10 inf",
    };
    for (const char* line : refused) {
        std::string why;
        EXPECT_FALSE(Accepted(line, &why)) << line;
        EXPECT_NE(why.find("case.tds:1"), std::string::npos) << line << ": " << why;
    }
}

TEST(ScriptCheck, AcceptsTheWholeRangeOfEachKind) {
    const char* accepted[] = {
        "wait 0.5", "wait real 2", "wait frames 0", "wait frames 2147483647",
        "store currentCash int 2147483647", "store currentCash int -2147483648",
        "store speed float -3.4e38", "expect key currentCash int 100", "press 10 20.5",
    };
    for (const char* line : accepted) {
        std::string why;
        EXPECT_TRUE(Accepted(line, &why)) << line << ": " << why;
    }
}

}  // namespace
}  // namespace td::automation
