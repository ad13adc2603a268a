// The service registry: one slot per service kind, filled by the app, a test or on first use.
#include "platform/services.h"

#include <filesystem>

#include "engine/services/headless_services.h"
#include "platform/log.h"

namespace td {
namespace {

struct Registry {
    std::unique_ptr<AdsService> ads;
    std::unique_ptr<RemoteConfigService> remoteConfig;
    std::unique_ptr<AnalyticsService> analytics;
    std::unique_ptr<AttributionService> attribution;
    std::unique_ptr<PushService> push;
    std::unique_ptr<WebService> web;
    std::unique_ptr<ClipboardService> clipboard;
    std::unique_ptr<LinkService> links;
    std::unique_ptr<VibratorService> vibrator;
    std::unique_ptr<AdvertisingIdService> advertisingId;
};

// A local static is built on the first call, so code that runs during static initialization can
// already use the registry. Every access in this file goes through this one object.
Registry& Slots() {
    static Registry registry;
    return registry;
}

// The slot's service, installing the headless one when the slot is empty.
template <class Interface, class Headless>
Interface& Get(std::unique_ptr<Interface>& slot, const char* name) {
    // An empty slot is filled with a default-constructed headless service, so none of the options
    // of InstallHeadlessDefaults reach it. The log line appears once per filling, since later
    // calls find the slot occupied.
    if (!slot) {
        Log::Info("Services: no ", name, " service installed; using the headless one");
        slot = std::make_unique<Headless>();
    }
    return *slot;
}

// Yields null both for an empty slot and for one that holds another implementation; a dynamic_cast
// of a null pointer is null.
template <class T, class Interface>
T* As(const std::unique_ptr<Interface>& slot) {
    return dynamic_cast<T*>(slot.get());
}

// An empty result stands for "no log file": it is returned when there is no data directory or when
// event logs are switched off. Otherwise a directory "data" and a name "x.log" are joined with the
// platform's separator.
std::string InData(const HeadlessServiceOptions& options, const char* name) {
    if (options.dataDir.empty() || !options.writeEventLogs) return {};
    return (std::filesystem::path(options.dataDir) / name).string();
}

}  // namespace

// Each accessor names the interface and the headless class that stands in for it. The reference
// points into the slot, so it dangles once Put or Reset replaces that service; fetch it anew
// instead of keeping it.
AdsService& Services::Ads() {
    return Get<AdsService, AdSimulator>(Slots().ads, "ads");
}
RemoteConfigService& Services::RemoteConfig() {
    return Get<RemoteConfigService, RemoteConfigSimulator>(Slots().remoteConfig, "remote configuration");
}
AnalyticsService& Services::Analytics() {
    return Get<AnalyticsService, AnalyticsRecorder>(Slots().analytics, "analytics");
}
AttributionService& Services::Attribution() {
    return Get<AttributionService, AttributionRecorder>(Slots().attribution, "attribution");
}
PushService& Services::Push() {
    return Get<PushService, PushTokenProvider>(Slots().push, "push");
}
WebService& Services::Web() {
    return Get<WebService, WebFake>(Slots().web, "web");
}
ClipboardService& Services::Clipboard() {
    return Get<ClipboardService, MemoryClipboard>(Slots().clipboard, "clipboard");
}
LinkService& Services::Links() {
    return Get<LinkService, LinkRecorder>(Slots().links, "link");
}
VibratorService& Services::Vibrator() {
    return Get<VibratorService, VibratorRecorder>(Slots().vibrator, "vibrator");
}
AdvertisingIdService& Services::AdvertisingId() {
    return Get<AdvertisingIdService, SettingAdvertisingId>(Slots().advertisingId, "advertising id");
}

// The overload is chosen by the interface type of the pointer. The former service is destroyed by
// the assignment, and putting a null pointer empties the slot, so the next accessor call installs
// the headless service.
void Services::Put(std::unique_ptr<AdsService> service) {
    Slots().ads = std::move(service);
}
void Services::Put(std::unique_ptr<RemoteConfigService> service) {
    Slots().remoteConfig = std::move(service);
}
void Services::Put(std::unique_ptr<AnalyticsService> service) {
    Slots().analytics = std::move(service);
}
void Services::Put(std::unique_ptr<AttributionService> service) {
    Slots().attribution = std::move(service);
}
void Services::Put(std::unique_ptr<PushService> service) {
    Slots().push = std::move(service);
}
void Services::Put(std::unique_ptr<WebService> service) {
    Slots().web = std::move(service);
}
void Services::Put(std::unique_ptr<ClipboardService> service) {
    Slots().clipboard = std::move(service);
}
void Services::Put(std::unique_ptr<LinkService> service) {
    Slots().links = std::move(service);
}
void Services::Put(std::unique_ptr<VibratorService> service) {
    Slots().vibrator = std::move(service);
}
void Services::Put(std::unique_ptr<AdvertisingIdService> service) {
    Slots().advertisingId = std::move(service);
}

// Replaces all ten slots, whatever they held, and passes on the options that the on-demand path in
// Get cannot supply.
void Services::InstallHeadlessDefaults(const HeadlessServiceOptions& options) {
    Install(std::make_unique<AdSimulator>());
    auto& remote = Install(std::make_unique<RemoteConfigSimulator>());
    // The document is loaded through the reference that Install returns, after the simulator is
    // already in its slot. With no file named, the simulator keeps its initial state.
    if (!options.remoteConfigFile.empty()) remote.LoadServerDocumentFile(options.remoteConfigFile);
    Install(std::make_unique<AnalyticsRecorder>(InData(options, AnalyticsLogName)));
    Install(std::make_unique<AttributionRecorder>(InData(options, AttributionLogName)));
    // The push provider gets the data directory itself, not a path from InData, so writeEventLogs
    // has no influence on it.
    Install(std::make_unique<PushTokenProvider>(options.dataDir));
    Install(std::make_unique<WebFake>());
    Install(std::make_unique<MemoryClipboard>());
    Install(std::make_unique<LinkRecorder>());
    Install(std::make_unique<VibratorRecorder>());
    Install(std::make_unique<SettingAdvertisingId>(options.advertisingId));
}

// Assigning a fresh Registry destroys every installed service and leaves the slots empty. The
// accessors work again afterwards, because Get refills a slot on demand.
void Services::Reset() {
    Slots() = Registry{};
}

// Polling never installs anything: empty slots are skipped. Each slot is tested only when its turn
// comes, so a service that an earlier poll's callback puts into a later slot is polled in this
// same pass. Clipboard, links, vibrator and advertising id have no poll step here.
void Services::PollAll() {
    Registry& slots = Slots();
    if (slots.web) slots.web->Poll();
    if (slots.remoteConfig) slots.remoteConfig->Poll();
    if (slots.ads) slots.ads->Poll();
    if (slots.push) slots.push->Poll();
    if (slots.attribution) slots.attribution->Poll();
    if (slots.analytics) slots.analytics->Poll();
}

// Reads the slots directly instead of using the accessors, so looking does not install a service.
// A member is null when its slot is empty or holds a different implementation; callers must test
// each one before use.
HeadlessServices FindHeadlessServices() {
    const Registry& slots = Slots();
    HeadlessServices found;
    found.ads = As<AdSimulator>(slots.ads);
    found.remoteConfig = As<RemoteConfigSimulator>(slots.remoteConfig);
    found.analytics = As<AnalyticsRecorder>(slots.analytics);
    found.attribution = As<AttributionRecorder>(slots.attribution);
    found.push = As<PushTokenProvider>(slots.push);
    found.web = As<WebFake>(slots.web);
    found.clipboard = As<MemoryClipboard>(slots.clipboard);
    found.links = As<LinkRecorder>(slots.links);
    found.vibrator = As<VibratorRecorder>(slots.vibrator);
    found.advertisingId = As<SettingAdvertisingId>(slots.advertisingId);
    return found;
}

}  // namespace td
