#pragma once
// A JSON document written in a test; a typo in it fails the test where it is parsed.
#include <gtest/gtest.h>

#include <string>

#include "platform/json.h"

namespace td::test {

inline Json ParseJson(const std::string& text) {
    std::string error;
    auto parsed = Json::Parse(text, &error);
    EXPECT_TRUE(parsed) << error << " in " << text;
    return parsed.value_or(Json());
}

}  // namespace td::test
