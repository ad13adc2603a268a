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
#include "tests/support/log_capture.h"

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

}  // namespace td::test
