/*
 * Brings the remote configuration in at launch and then loads the hub scene. The steps are chained
 * through callbacks: defaults are set, a fetch is started, its result is activated, and the values
 * are copied into shared fields before the overlay and the QA tracker are told. Whatever the fetch
 * reports, the hub load follows after a short delay, and a separate time-out loads it if no fetch
 * has ended by then. Both paths meet in LoadHubScene, which lets only the first request through.
 */
#include "game/liveops/example_remote_config_abtests.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <string_view>

#include "game/liveops/analytics_controller.h"
#include "game/liveops/remote_config_keys.h"
#include "game/liveops/vt_qa_tracker.h"
#include "game/liveops/vt_veltro_object.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/services.h"

namespace td {
namespace {

constexpr const char* Name = "ExampleRemoteConfigABtests: ";

// The date-time text of the log lines: "MM/dd/yyyy HH:mm:ss", in UTC.
std::string DateTimeText(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm parts{};
    // A time that cannot be converted gives "?", so a log line never depends on a valid date.
    if (!gmtime_r(&seconds, &parts)) return "?";
    char text[32];
    if (std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &parts) == 0) return "?";
    return text;
}

Json DefaultsTable() {
    Json table = Json::MakeObject();
    // Each default is stored under its own JSON type, chosen by the entry's type tag, as an entry
    // carries separate fields for boolean, integer and text.
    for (const RemoteDefault& entry : RemoteDefaults) {
        switch (entry.type) {
            case RemoteValueType::Boolean:
                table.Set(std::string(entry.key), Json(entry.boolValue));
                break;
            case RemoteValueType::Integer:
                table.Set(std::string(entry.key), Json(entry.intValue));
                break;
            case RemoteValueType::Text:
                table.Set(std::string(entry.key), Json(entry.textValue));
                break;
        }
    }
    return table;
}

}  // namespace

void ExampleRemoteConfigABtests::Awake() {
    // The first holder survives scene loads, so the values it fetched stay at hand; a later one
    // removes only itself as a component, not its game object.
    if (!_instance) {
        _instance = this;
        DontDestroyOnLoad(gameObject());
        return;
    }
    if (_instance.get() != this) {
        Log::Info(Name, "a holder exists already; this one removes itself");
        Destroy(this);
    }
}

void ExampleRemoteConfigABtests::Start() {
    if (_instance.get() != this) return;  // a duplicate waiting for its destruction
    // The time-out starts before the configuration does, so it also covers defaults that never get
    // confirmed, and it still leads to the hub when initializeOnStart is off.
    StartSequence(ServiceTimeout());
    if (initializeOnStart) InitializeRemoteConfig();
}

void ExampleRemoteConfigABtests::InitializeRemoteConfig() {
    if (initializeCalled) {
        Log::Info(Name, "InitializeRemoteConfig runs once per launch; call ignored");
        return;
    }
    // Set before the asynchronous call, so a second call made while the first is still waiting is
    // ignored too.
    initializeCalled = true;
    Ref<ExampleRemoteConfigABtests> self(this);
    // A table registered beforehand replaces the built-in one as a whole; the two are not merged.
    const Json defaults = registeredDefaults.IsObject() ? registeredDefaults : DefaultsTable();
    Services::RemoteConfig().SetDefaultsAsync(defaults, [self] {
        ExampleRemoteConfigABtests* holder = self.get();
        if (!holder) return;  // the holder is gone; nothing to configure
        Log::Info(Name, "RemoteConfig configured and ready!");
        holder->isRemoteConfigReady = true;
        // The fetch starts from this callback and not beside it, so the defaults are in place
        // before any fetched value can arrive.
        holder->FetchDataAsync();
    });
}

void ExampleRemoteConfigABtests::FetchDataAsync() {
    Log::Info(Name, "Fetching data...");
    // The callback may run after this object is destroyed, so it holds a reference and tests it
    // before use.
    Ref<ExampleRemoteConfigABtests> self(this);
    Services::RemoteConfig().FetchAsync(std::chrono::seconds(0), [self](TaskOutcome outcome) {
        if (ExampleRemoteConfigABtests* holder = self.get()) holder->FetchComplete(outcome);
    });
}

void ExampleRemoteConfigABtests::FetchComplete(TaskOutcome outcome) {
    // Set for every outcome, cancelled and faulted included, because from here on the hub load is
    // this method's task and the time-out must stand down.
    fetchEnded = true;
    if (outcome == TaskOutcome::Cancelled) {
        Log::Info(Name, "Fetch canceled.");
    } else if (outcome == TaskOutcome::Faulted) {
        Log::Info(Name, "Fetch encountered an error.");
    } else {
        Log::Info(Name, "Fetch completed successfully!");
    }

    RemoteConfigService& service = Services::RemoteConfig();
    // The outcome passed in is only logged; which branch runs depends on the status the service
    // itself reports.
    const FetchInfo info = service.Info();
    switch (info.lastFetchStatus) {
        case FetchStatus::Pending:
            // Pending and failed fetches are ready as well, but with the values already held:
            // valuesApplied is not set here, which lets a reader tell them from a fetch that was
            // applied.
            user_cohort = "non_participant_pending";
            isRemoteConfigReady = true;
            Log::Info(Name, "Latest Fetch call still pending.");
            break;
        case FetchStatus::Failure:
            user_cohort = "non_participant_failed";
            isRemoteConfigReady = true;
            if (info.lastFetchFailureReason == FetchFailureReason::Throttled) {
                Log::Info(Name, "Fetch throttled until ", DateTimeText(info.throttledEndTime));
            } else if (info.lastFetchFailureReason == FetchFailureReason::Error) {
                Log::Info(Name, "Fetch failed for unknown reason");
            }
            break;
        case FetchStatus::Success: {
            Ref<ExampleRemoteConfigABtests> self(this);
            // Fetched values are read only after activation, so the copying waits for this
            // callback. The delay in LoadSceneGamePlay is the time it has to set
            // GamePlaySceneIndex before the hub is chosen.
            service.ActivateAsync([self](bool /*changed*/) {
                if (ExampleRemoteConfigABtests* holder = self.get()) holder->ApplyFetchedValues();
            });
            break;
        }
        case FetchStatus::NoFetchYet:
            // The service forgot the fetch it just ended: treat it as no news, keep the values.
            Log::Error(Name, "the service reports no fetch after one ended; keeping the values at hand");
            break;
    }
    // Placed after the switch so that each status reaches it: a failed fetch still takes the
    // player to the hub.
    StartSequence(LoadSceneGamePlay());
}

float ExampleRemoteConfigABtests::ReadBackgroundIndex(std::string_view key) const {
    const double value = Services::RemoteConfig().GetDouble(key);
    // 3.0 passes and 2.5 does not. Infinity equals its own floor, so the finite test is what
    // refuses it.
    const bool whole = std::isfinite(value) && value == std::floor(value);
    if (!whole || value < 0 || value > MaxBackgroundIndex) {
        // Not a variant index: the screens that read it show no variant (a default of 0 here
        // would show variant 0 instead). NaN is what every reader refuses as a whole number.
        Log::Error(Name, "remote value \"", key, "\" = ", value, " is not a whole number from 0 to ",
                   MaxBackgroundIndex, "; no background variant is shown");
        return std::numeric_limits<float>::quiet_NaN();
    }
    return ToSingle(value);
}

void ExampleRemoteConfigABtests::ApplyFetchedValues() {
    RemoteConfigService& service = Services::RemoteConfig();
    Log::Info(Name, "Remote data loaded and ready (last fetch time ", DateTimeText(service.Info().fetchTime),
              ").");

    UseNewWinScreen = service.GetBool(RemoteKeys::use_new_winscreen);
    NewGround = service.GetBool(RemoteKeys::use_new_background);
    UseHalloween = service.GetBool(RemoteKeys::use_halloween);
    // Derived from the switch read above, so it must come after it. The two constants used here
    // are also the only indices LoadableHubIndex accepts.
    GamePlaySceneIndex = UseNewWinScreen ? AlternativeHubSceneIndex : DefaultHubSceneIndex;
    NewPanelRate = service.GetBool(RemoteKeys::use_new_panel_rate);
    FixLevel = service.GetBool(RemoteKeys::fix_level);
    // This is a separate switch from UseNewWinScreen despite the similar name: it has its own key
    // and does not affect the hub scene.
    NewWinScreen = service.GetBool(RemoteKeys::use_car_fill_reward);
    NewLoading = service.GetBool(RemoteKeys::use_new_loading);
    IndexBackGround = ReadBackgroundIndex(RemoteKeys::index_background_loading);
    IndexBackGroundWinScreen = ReadBackgroundIndex(RemoteKeys::index_background_winscreen);
    NewShop = service.GetBool(RemoteKeys::use_new_shop);
    user_cohort = service.GetString(RemoteKeys::user_cohort);

    // Reports the cohort to analytics once the fetched values are active; the non_participant
    // names set in FetchComplete are stored without this call.
    CohortName(service.GetString(RemoteKeys::user_cohort));

    test_build = service.GetBool(RemoteKeys::test_build);
    qa_ids = service.GetString(RemoteKeys::qa_ids);
    app_version = service.GetString(RemoteKeys::app_version);
    use_force_internet = service.GetBool(RemoteKeys::use_force_internet);
    use_force_update = service.GetBool(RemoteKeys::use_force_update);

    // Both flags are raised after the fields above are filled, so code that sees valuesApplied set
    // finds the complete set of values.
    isRemoteConfigReady = true;
    valuesApplied = true;

    // The publisher overlay and the QA device check start from these values.
    NotifyPublisherOverlay();
}

void ExampleRemoteConfigABtests::CohortName(const std::string& name) {
    AnalyticsController::SendCohort(name);
}

float ExampleRemoteConfigABtests::ToSingle(double value) {
    return static_cast<float>(value);
}

Sequence ExampleRemoteConfigABtests::LoadSceneGamePlay() {
    co_await Wait::Seconds(HubLoadDelaySeconds);
    LoadHubScene("the fetch has ended");
}

Sequence ExampleRemoteConfigABtests::ServiceTimeout() {
    co_await Wait::Realtime(ServiceTimeoutSeconds);
    // Either flag is enough to stop: an ended fetch has its own hub load on the way, and a
    // requested load needs no second one.
    if (fetchEnded || hubLoadRequested) co_return;
    Log::Error(Name, "the remote configuration did not answer within ", ServiceTimeoutSeconds,
               " s; loading the hub scene with the values at hand");
    // A fetch that answers after this still has its values applied, but its own hub load is then
    // turned away by LoadHubScene.
    LoadHubScene("time-out");
}

int32_t ExampleRemoteConfigABtests::LoadableHubIndex() {
    const bool hubIndex =
        GamePlaySceneIndex == DefaultHubSceneIndex || GamePlaySceneIndex == AlternativeHubSceneIndex;
    // The index must be one of the two hub scenes and also be registered; a registered scene of
    // another kind is refused.
    if (hubIndex && SceneManager::IsRegistered(GamePlaySceneIndex)) return GamePlaySceneIndex;
    // Fallback: the usual hub scene, written back so every later hub load uses it too.
    Log::Error(Name, "GamePlaySceneIndex ", GamePlaySceneIndex, " is not a loadable hub scene; using ",
               DefaultHubSceneIndex);
    GamePlaySceneIndex = DefaultHubSceneIndex;
    return GamePlaySceneIndex;
}

void ExampleRemoteConfigABtests::LoadHubScene(const char* reason) {
    if (hubLoadRequested) {
        Log::Info(Name, "the hub scene was loaded already (", reason, "); not loading it again");
        return;
    }
    // Set before the load is issued and not cleared here, so the time-out and the fetch cannot
    // both load the hub.
    hubLoadRequested = true;
    const int32_t index = LoadableHubIndex();
    Log::Info(Name, "loading the hub scene ", index, " (", reason, ")");
    SceneManager::LoadScene(index);
}

void ExampleRemoteConfigABtests::NotifyPublisherOverlay() {
    // The overlay and the tracker are looked up separately, so the absence of one does not keep
    // the other from getting its values. Call this only after the fields it passes on have been
    // filled, as ApplyFetchedValues does.
    if (VT_VeltroObject* overlay = VT_VeltroObject::instance.get()) {
        overlay->Init(use_force_internet, use_force_update, app_version);
    } else {
        Log::Info(Name, "no publisher overlay present; forced update and forced connectivity stay off");
    }
    if (VT_QATracker* tracker = VT_QATracker::instance.get()) {
        tracker->Parse_QA_IDS(qa_ids);
    } else {
        Log::Info(Name, "no QA tracker present; the QA device list is not checked");
    }
}

}  // namespace td
