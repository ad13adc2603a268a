#pragma once
// A throw-away component that applies the sound setting to every audio source of the loaded
// scenes before its first frame: with "canPlaySound" = 1 they are all disabled, otherwise all
// enabled. The screen manager creates a fresh "SettingChecker" object after every level load,
// payout, retry, hard-level choice and sound toggle, so sources of a newly loaded scene follow.
#include "platform/engine.h"

namespace td {

class SettingChecker : public Behaviour {
public:
    void Start() override;
    // Enables or disables every audio source on an active object of the loaded scenes.
    void Apply();
};

}  // namespace td
