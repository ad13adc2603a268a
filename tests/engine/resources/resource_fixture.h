#pragma once
// Shared by the resource tests: a World whose resource folder is a given directory, log lines
// captured, and a unique temporary folder that is removed afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace td::test {

class ScratchDir {
public:
    ScratchDir() {
        std::random_device device;
        const auto base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100; ++attempt) {
            path = base / ("td_resources_" + std::to_string(device()) + "_" + std::to_string(attempt));
            if (std::filesystem::create_directory(path)) return;
        }
        ADD_FAILURE() << "no temporary folder";
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::filesystem::path Write(const std::string& relative, const std::string& content) const {
        const auto file = path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

    std::filesystem::path path;
};

class ResourceTest : public ::testing::Test {
protected:
    explicit ResourceTest(const std::string& root = TAPDRIVE_TEST_DATA "/resources") {
        Resources::SetRoot(root);
        Log::SetSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors.emplace_back(text);
        });
    }
    ~ResourceTest() override {
        Log::SetSink(nullptr);
        Resources::ResetRoot();
    }

    // The number of error lines containing every one of `parts`.
    int Errors(std::initializer_list<std::string> parts) const {
        int n = 0;
        for (const std::string& line : errors) {
            bool all = true;
            for (const std::string& p : parts) all = all && line.find(p) != std::string::npos;
            n += all ? 1 : 0;
        }
        return n;
    }

    World world;
    std::vector<std::string> errors;
};

}  // namespace td::test
