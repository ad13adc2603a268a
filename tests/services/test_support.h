/*
 * Gives a test a scratch folder and a record of log output that both last as long as their
 * objects, plus a wait for work that advances only when polled. The constructors set up the folder
 * and the log sink, and the destructors undo them. Log captures must not overlap, because ending
 * one clears the sink instead of restoring an earlier one.
 */
#pragma once
// Small helpers for the service tests: a unique temporary folder, a log capture and a bounded
// poll loop.
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"

namespace td::test {

class TempDir {
public:
    TempDir() {
        std::random_device device;
        const auto base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100; ++attempt) {
            path = base / ("td_services_" + std::to_string(device()) + std::to_string(attempt));
            // False means the folder already exists, so another name is tried rather than sharing
            // it.
            if (std::filesystem::create_directory(path)) return;
        }
    }
    ~TempDir() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string Str() const { return path.string(); }
    std::string File(const std::string& name) const { return (path / name).string(); }

private:
    std::filesystem::path path;
};

class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture() {
        Log::SetSink([this](LogLevel level, std::string_view text) { lines.push_back({level, std::string(text)}); });
    }
    ~LogCapture() { Log::SetSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int Count(LogLevel level, std::string_view part = {}) const {
        int n = 0;
        for (const Line& line : lines) {
            // An empty `part` is found in any text, so the default counts every line of that
            // level.
            if (line.level == level && line.text.find(part) != std::string::npos) ++n;
        }
        return n;
    }
    std::vector<Line> lines;
};

// Polls until `done` holds, sleeping a little between polls; false after `limit`.
template <class PollFn, class DoneFn>
bool PollUntil(PollFn poll, DoneFn done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // Checked before the first poll, so a condition that already holds succeeds without polling.
    // The limit is tested only between polls, so one slow poll can overrun it.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        poll();
        if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace td::test
