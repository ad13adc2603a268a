/*
 * Shows an update panel when the installed version is older than a required one. OpenPanel lets
 * UpdateNeeded decide, and only a true answer activates BackGround and stops scaled time.
 */
#include "game/liveops/force_update.h"

#include "game/liveops/app_version.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/web.h"

namespace td {

void ForceUpdate::Awake() {
    // The second test lets the panel that is already registered pass; only a different one is
    // turned away, before it can replace Instance.
    if (Instance && Instance.get() != this) {
        Log::Info("ForceUpdate: an update panel exists already; this one removes itself");
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

bool ForceUpdate::UpdateNeeded(const std::string& installed, const std::string& required) {
    const auto a = ParseVersion(installed);
    const auto b = ParseVersion(required);
    if (!a || !b) {
        Log::Error("ForceUpdate: cannot compare \"", installed, "\" with \"", required,
                   "\": not dot-separated whole numbers; no update panel");
        return false;
    }
    // Negative means older: 1.2 against 1.2.1 compares as 1.2.0 with 1.2.1 and needs the panel,
    // while equal versions give 0.
    return CompareVersionParts(*a, *b, 3) < 0;
}

void ForceUpdate::OpenPanel(const std::string& newVersion) {
    const std::string installed = Application::version();
    if (!UpdateNeeded(installed, newVersion)) return;
    Log::Error("ForceUpdate: installed ", installed, ", required ", newVersion);
    if (BackGround) BackGround->SetActive(true);
    Time::SetTimeScale(0.f);
}

void ForceUpdate::OpenLink() {
    if (!IsOpenableLink(UrlAndroid) || !Services::Links().OpenUrl(UrlAndroid)) {
        Log::Error("ForceUpdate: the store page \"", UrlAndroid, "\" could not be opened");
    }
}

void ForceUpdate::OpenMediationDebugger() {
    Services::Ads().OpenMediationDebugger();
}

}  // namespace td
