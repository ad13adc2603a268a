#pragma once
// The caption of a settings toggle that reads what the setting is: the toggles are "on" when the
// feature is off (the stored settings are inverted), so the caption shows `offText` while the
// toggle is on and `onText` while it is off. It follows the toggle every frame, however it was
// set (a tap, or the settings panel setting it silently when it opens).
#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace td {

class ToggleCaption : public Behaviour {
public:
    Ref<Toggle> toggle;
    Ref<Text> caption;
    std::string onText = "ON";
    std::string offText = "OFF";

    void LateUpdate() override;
};

}  // namespace td
