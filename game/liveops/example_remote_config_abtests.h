#pragma once
// The remote configuration holder: the one place where the game learns its feature switches.
// It lives in the boot scene and survives every scene load. When the remote configuration
// service is available it registers the defaults table (remote_config_keys.h), fetches once per
// launch, activates and copies the values into the plain fields below, reports the player's
// cohort to analytics, hands the overlay switches to the publisher overlay, and loads the hub
// scene 2 s (scaled) after the fetch has ended, whatever its outcome.
//
// Every other component reads the switches through ExampleRemoteConfigABtests::_instance (null
// when no holder exists) and never talks to the service itself. Fields are written only here.
//
// If the service never answers (InitializeRemoteConfig is never called, or the defaults or the
// fetch never complete), the hub scene is loaded with the values at hand after
// ServiceTimeoutSeconds of real time, so the game never sticks on the boot screen.
#include <cstdint>
#include <string>

#include "platform/engine.h"
#include "platform/remote_config.h"

namespace td {

class ExampleRemoteConfigABtests : public Behaviour {
public:
    // Real seconds from the holder's first frame after which the hub scene is loaded with the
    // values at hand when no fetch has ended by then.
    static constexpr float ServiceTimeoutSeconds = 10.f;
    // Scaled seconds between the end of the fetch and the hub scene load.
    static constexpr float HubLoadDelaySeconds = 2.f;
    // The hub scene's build indices: the usual one and the alternative win-screen one.
    static constexpr int32_t DefaultHubSceneIndex = 1;
    static constexpr int32_t AlternativeHubSceneIndex = 3;
    // Background variant indices the holder accepts from the server: whole numbers from 0 up to
    // the largest whole number a 32-bit float holds exactly. Anything else falls back to 0.
    static constexpr double MaxBackgroundIndex = 16777216.0;

    static inline Ref<ExampleRemoteConfigABtests> _instance;

    // --- remote switches (values before the first activation) ---
    bool UseNewWinScreen = false;
    int32_t GamePlaySceneIndex = DefaultHubSceneIndex;
    float IndexBackGroundWinScreen = 0.f;
    bool NewLoading = false;
    float IndexBackGround = 0.f;
    bool NewGround = false;
    bool UseHalloween = false;
    bool FixLevel = false;
    bool NewPanelRate = false;
    bool NewWinScreen = false;
    bool NewShop = false;
    bool UseForceUpdate = false;  // never written; nothing reads it
    std::string NewVersion;       // never written; nothing reads it (empty stands for "no text")
    std::string user_cohort;      // empty until a fetch ends
    bool test_build = false;
    std::string qa_ids;
    std::string app_version;
    bool use_force_update = false;
    bool use_force_internet = false;
    bool isRemoteConfigReady = false;

    // --- settings ---
    // Start the chain from the holder's first frame. The boot scene leaves it on; a platform
    // layer with its own availability check turns it off and calls InitializeRemoteConfig.
    bool initializeOnStart = true;
    // The defaults table handed to the service (a JSON object of key to default, in
    // registration order), as the boot scene reads it from the game's data. Left null, the key
    // table's own defaults (remote_config_keys.h) are registered.
    Json registeredDefaults;

    void Awake() override;
    void Start() override;

    // Registers the defaults and starts the fetch chain. Runs once; later calls are ignored.
    void InitializeRemoteConfig();
    // Starts the one fetch (cache expiry 0); FetchComplete runs when it ends, however it ends.
    void FetchDataAsync();
    // Logs the analytics event "Cohort" with the text parameter "name".
    void CohortName(const std::string& name);
    static float ToSingle(double value);

    // Waits HubLoadDelaySeconds (scaled), then loads the hub scene GamePlaySceneIndex.
    Sequence LoadSceneGamePlay();

    // --- observable progress (for the boot screen, scripts and tests) ---
    bool InitializeCalled() const { return initializeCalled; }
    bool FetchEnded() const { return fetchEnded; }
    bool ValuesApplied() const { return valuesApplied; }
    bool HubLoadRequested() const { return hubLoadRequested; }

private:
    void FetchComplete(TaskOutcome outcome);
    void ApplyFetchedValues();
    float ReadBackgroundIndex(std::string_view key) const;
    // GamePlaySceneIndex when it names a registered hub scene, else the usual hub (logged).
    int32_t LoadableHubIndex();
    // Hands the overlay switches to the publisher overlay and the QA list to the QA tracker.
    void NotifyPublisherOverlay();
    void LoadHubScene(const char* reason);
    Sequence ServiceTimeout();

    bool initializeCalled = false;
    bool fetchEnded = false;
    bool valuesApplied = false;
    bool hubLoadRequested = false;
};

}  // namespace td
