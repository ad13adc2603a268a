#pragma once
// Test support for the live-operations tests: fresh headless services and an in-memory store per
// test, and a capture of the log lines.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/prefs/memory_store.h"
#include "engine/services/ad_simulator.h"
#include "engine/services/analytics_recorder.h"
#include "engine/services/remote_config_simulator.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/services.h"

namespace td::test {

// Installs an ad simulator, a remote configuration simulator, an analytics recorder and a memory
// store; removes them again when it goes. Declare it before the World so the world is torn down
// while the services still exist.
struct LiveopsServices {
    AdSimulator* ads = nullptr;
    RemoteConfigSimulator* remote = nullptr;
    AnalyticsRecorder* analytics = nullptr;

    LiveopsServices() {
        Services::Reset();
        ads = &Services::Install(std::make_unique<AdSimulator>());
        remote = &Services::Install(std::make_unique<RemoteConfigSimulator>());
        analytics = &Services::Install(std::make_unique<AnalyticsRecorder>());
        PlayerPrefs::Install(std::make_unique<MemoryStore>());
    }
    ~LiveopsServices() {
        Services::Reset();
        PlayerPrefs::Install(nullptr);
    }
    LiveopsServices(const LiveopsServices&) = delete;
    LiveopsServices& operator=(const LiveopsServices&) = delete;
};

// Keeps every log line while it lives.
struct LogCapture {
    std::vector<std::pair<LogLevel, std::string>> lines;

    LogCapture() {
        Log::SetSink([this](LogLevel level, std::string_view text) { lines.emplace_back(level, std::string(text)); });
    }
    ~LogCapture() { Log::SetSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int Count(std::string_view part) const {
        int n = 0;
        for (const auto& line : lines) n += line.second.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    bool Contains(std::string_view part) const { return Count(part) > 0; }
    // The text that follows `prefix` on the first line holding it; empty when no line does.
    std::string After(std::string_view prefix) const {
        for (const auto& line : lines) {
            const std::size_t at = line.second.find(prefix);
            if (at != std::string::npos) return line.second.substr(at + prefix.size());
        }
        return {};
    }
    bool ContainsError(std::string_view part) const {
        for (const auto& line : lines) {
            if (line.first == LogLevel::Error && line.second.find(part) != std::string::npos) return true;
        }
        return false;
    }
};

}  // namespace td::test
