#pragma once
// The settings panel: two toggles the player taps (vibration, sound) and two toggles used only
// as on/off pictures. A toggle that is on means the feature is off, as the stored keys read.
//
// Scene contract: bind `hapticButtonToggle`'s change list to HapticOnOff and
// `soundButtonToggle`'s to SetSoundSetting; `hapticSprite` and `soundSprite` are pictures only.
// Every reference may be missing: a missing one is skipped.
#include "platform/engine.h"

namespace td {

class Toggle;

class UISettingsScripts : public Behaviour {
public:
    Ref<Toggle> hapticButtonToggle;
    Ref<Toggle> soundButtonToggle;
    Ref<Toggle> hapticSprite;
    Ref<Toggle> soundSprite;
    SequenceHandle latePlayCor;  // the running delayed click, empty when none

    // The delay of the confirming click after a sound toggle, scaled seconds.
    static constexpr float kLateClickDelay = 0.01f;

    void OnEnable() override;

    // Shows both pairs from the sound manager's settings without firing the change handlers.
    void SetUi();
    // Bound to the haptic toggle: vibrate once, click, flip "canHaptic".
    void HapticOnOff();
    // Bound to the sound toggle: vibrate once, flip "canPlaySound", re-apply it, click late.
    void SetSoundSetting();

    // Waits kLateClickDelay, then plays the click when a sound manager exists.
    Sequence LatePlay();
};

}  // namespace td
