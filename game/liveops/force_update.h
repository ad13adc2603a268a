#pragma once
// A stand-alone update panel: OpenPanel shows it and stops the game (time scale 0) when the
// installed version is older than the one given. Kept across scene loads; a second one removes
// itself. No code of the game calls it; it is there for interface bindings. Nothing closes the
// panel or restores the time scale.
//
// Versions are compared on up to three dot-separated parts (a part a version lacks reads 0);
// a version that is not dot-separated whole numbers is reported and shows no panel.
#include <string>

#include "platform/engine.h"

namespace td {

class ForceUpdate : public Behaviour {
public:
    static inline Ref<ForceUpdate> Instance;

    std::string UrlAndroid;  // the game's store page
    std::string UrlIos;      // not used on this platform
    Ref<GameObject> BackGround;

    void Awake() override;

    void OpenPanel(const std::string& newVersion);
    void OpenLink();
    void OpenMediationDebugger();
    // True when `installed` is older than `required` (on up to three parts); false, logged, for
    // text that is not a version.
    static bool UpdateNeeded(const std::string& installed, const std::string& required);
};

}  // namespace td
