#pragma once
// Services: the one registry of the platform services the game talks to (ads, remote
// configuration, analytics, attribution, push messaging, web requests, clipboard, links,
// vibrator, advertising id). The app installs real or headless implementations at start-up;
// tests install fakes the same way. Game code reaches a service only through these accessors.
//
// The callback rule, which every service keeps:
//   Every callback from a service to the game (a fetch completed, a reward earned, an ad closed,
//   a token delivered, a web response) is delivered from inside that service's Poll(), on the
//   main thread. The frame loop calls Services::PollAll() once per frame, right after the input
//   phase and before Update, so callbacks always arrive at that point of the frame. A callback
//   never runs inside the call that started the request and never on another thread; a request
//   made from inside a callback completes on a later frame.
//
// Other rules:
// - Main thread only; nothing here is thread-safe.
// - An accessor used before anything was installed installs that service's headless
//   implementation (logged once), so a missing service never stops the game.
// - Install replaces the service of its kind (the old one is destroyed, its pending callbacks
//   dropped). Install, Reset and InstallHeadlessDefaults must not be called from a callback.
#include <cassert>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/android.h"
#include "platform/attribution.h"
#include "platform/push.h"
#include "platform/remote_config.h"
#include "platform/web.h"

namespace td {

struct HeadlessServiceOptions {
    // Folder for the persisted push token and the event logs; empty keeps everything in memory.
    std::string dataDir;
    // Write analytics and attribution records as JSON lines into dataDir.
    bool writeEventLogs = true;
    // The device's advertising identifier.
    std::string advertisingId;
    // A JSON document (a file) of server-side remote values; empty: the server sends nothing.
    std::string remoteConfigFile;
};

class Services {
public:
    static AdsService& Ads();
    static RemoteConfigService& RemoteConfig();
    static AnalyticsService& Analytics();
    static AttributionService& Attribution();
    static PushService& Push();
    static WebService& Web();
    static ClipboardService& Clipboard();
    static LinkService& Links();
    static VibratorService& Vibrator();
    static AdvertisingIdService& AdvertisingId();

    // Installs a service in the slot of the one service interface T implements and returns it,
    // so the caller can keep feeding it: auto& ads = Services::Install(std::make_unique<AdSimulator>());
    template <class T>
    static T& Install(std::unique_ptr<T> service);

    // Installs the headless implementation of every service.
    static void InstallHeadlessDefaults(const HeadlessServiceOptions& options = {});
    // Removes every service (tests).
    static void Reset();
    // Polls every installed service, in this order: web, remote configuration, ads, push,
    // attribution, analytics.
    static void PollAll();

private:
    static void Put(std::unique_ptr<AdsService> service);
    static void Put(std::unique_ptr<RemoteConfigService> service);
    static void Put(std::unique_ptr<AnalyticsService> service);
    static void Put(std::unique_ptr<AttributionService> service);
    static void Put(std::unique_ptr<PushService> service);
    static void Put(std::unique_ptr<WebService> service);
    static void Put(std::unique_ptr<ClipboardService> service);
    static void Put(std::unique_ptr<LinkService> service);
    static void Put(std::unique_ptr<VibratorService> service);
    static void Put(std::unique_ptr<AdvertisingIdService> service);
};

template <class T>
T& Services::Install(std::unique_ptr<T> service) {
    constexpr int kinds = std::is_base_of_v<AdsService, T> + std::is_base_of_v<RemoteConfigService, T> +
                          std::is_base_of_v<AnalyticsService, T> + std::is_base_of_v<AttributionService, T> +
                          std::is_base_of_v<PushService, T> + std::is_base_of_v<WebService, T> +
                          std::is_base_of_v<ClipboardService, T> + std::is_base_of_v<LinkService, T> +
                          std::is_base_of_v<VibratorService, T> + std::is_base_of_v<AdvertisingIdService, T>;
    static_assert(kinds == 1, "a service implements exactly one service interface");
    assert(service && "Services::Install needs a service");
    T& installed = *service;
    Put(std::move(service));
    return installed;
}

}  // namespace td
