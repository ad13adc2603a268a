#pragma once
// The publisher overlay: a canvas kept across scene loads with two blocking panels driven by the
// remote switches. The forced-update panel opens when the installed version is older than the
// version the server requires; the forced-connectivity panel opens while the device cannot reach
// the internet and closes on the first probe that gets through. Nothing runs before Init, which
// the remote configuration holder calls after a successful fetch.
//
// Connectivity probe: a GET of `probeAddress` with a time-out (5 s). A failed probe waits 5 s
// (scaled) and tries once more; the panel opens only when that one fails too. One probe runs at
// a time: a probe asked for while one is under way is skipped, so a late answer of an old probe
// can never close the panel that a newer one opened.
//
// Scene contract: `_mainCanvas` is the overlay canvas; `_forceUpdate` carries a VarsManager
// whose `btn1` is the update button; each panel has an Animation with the clips "Bubble_Open"
// and "Bubble_Close" (the closing clip hides its panel at its end; a panel without them is shown
// and hidden directly). Every reference may be missing: that step is skipped.
#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace td {

class VT_VeltroObject : public Behaviour {
public:
    static constexpr float RecheckSeconds = 5.f;

    static inline Ref<VT_VeltroObject> instance;

    Ref<Canvas> _mainCanvas;
    Ref<GameObject> _forceUpdate;
    Ref<GameObject> _forceInternet;
    // True: probe every 5 s for the whole run; false: once at Init and once per completed level.
    bool check_internet_each_5sc = false;
    bool forceInternetValue = false;
    bool forceUpdateValue = false;
    bool init_done = false;

    // --- settings ---
    // A reachable web page fetched with a plain GET (the game's settings; tests point it at a
    // server of their own).
    std::string probeAddress;
    // How long a probe may take before it counts as failed (real seconds).
    float probeTimeoutSeconds = 5.f;
    // The store page of this application, opened by the update button.
    std::string storePageLink;

    void Awake() override;
    void OnDestroy() override;

    void Init(bool _forceInternetRC, bool _forceUpdateRC, const std::string& appversionRC);
    // Runs on every completed level reported to the attribution service.
    void End_Of_Level_Logic();
    void Check_Force_Update(const std::string& remote_version);
    // -1, 0 or 1 as version1 is older than, equal to or newer than version2; a part one lacks
    // reads 0. Text that is not a version is reported and compares equal.
    static int CompareVersions(const std::string& version1, const std::string& version2);

    void Open_Force_Update();
    void Close_Force_Update();
    void Open_Force_Internet();
    void Close_Force_Internet();
    void ShowCanvas(bool show);
    void Start_Animation(bool open, GameObject* obj);
    // Opens the store page (the update button's listener).
    void OpenStorePage();

    // Waits 5 s, then probes every 5 s for ever.
    Sequence CheckInternetConnectionRoutine();
    // Starts one probe, unless one is under way (also available to interface bindings).
    void CheckInternetConnection();
    // One probe attempt; attempt 0 tries once more after 5 s before it opens the panel.
    Sequence IsInternetConnected(int attempt);

    bool ProbeUnderWay() const { return probing_; }
    // The panel is up: active and not on its way out.
    static bool PanelShown(const GameObject* panel);

private:
    Sequence Probe();
    std::uint64_t attributionListener_ = 0;
    bool probing_ = false;
};

}  // namespace td
