#pragma once
// Reaching the headless services behind the registry, for tests, automation scripts and the
// headless app: each pointer is the installed headless implementation, or null when another
// implementation (a desktop backend or a test's own fake) is installed or nothing is.
#include "engine/services/ad_simulator.h"
#include "engine/services/analytics_recorder.h"
#include "engine/services/attribution_recorder.h"
#include "engine/services/device_recorders.h"
#include "engine/services/push_token_provider.h"
#include "engine/services/remote_config_simulator.h"
#include "engine/services/web_fake.h"

namespace td {

struct HeadlessServices {
    AdSimulator* ads = nullptr;
    RemoteConfigSimulator* remoteConfig = nullptr;
    AnalyticsRecorder* analytics = nullptr;
    AttributionRecorder* attribution = nullptr;
    PushTokenProvider* push = nullptr;
    WebFake* web = nullptr;
    MemoryClipboard* clipboard = nullptr;
    LinkRecorder* links = nullptr;
    VibratorRecorder* vibrator = nullptr;
    SettingAdvertisingId* advertisingId = nullptr;
};

// Looks at what is installed now; installs nothing.
HeadlessServices FindHeadlessServices();

// File names of the headless event logs inside the data folder.
inline constexpr const char* AnalyticsLogName = "analytics.jsonl";
inline constexpr const char* AttributionLogName = "attribution.jsonl";

}  // namespace td
