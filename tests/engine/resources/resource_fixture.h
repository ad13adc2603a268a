#pragma once
// Shared by the resource tests: a World whose resource folder is a given directory, and its log
// lines captured.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace td::test {

class ResourceTest : public ::testing::Test {
protected:
    explicit ResourceTest(const std::string& root = TAPDRIVE_TEST_DATA "/resources") {
        Resources::SetRoot(root);
    }
    ~ResourceTest() override { Resources::ResetRoot(); }

    // The number of error lines containing every one of `parts`.
    int Errors(std::initializer_list<std::string> parts) const {
        int n = 0;
        for (const std::string& line : log.Errors()) {
            bool all = true;
            for (const std::string& p : parts) all = all && line.find(p) != std::string::npos;
            n += all ? 1 : 0;
        }
        return n;
    }

    LogCapture log;
    World world;
};

}  // namespace td::test
