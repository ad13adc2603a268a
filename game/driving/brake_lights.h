#pragma once
// The brake lights of the active car: the brake rule's light lists switch its "BrakeLights"
// child on and off. A car without that child, or no gameplay controller, is left alone.
#include "platform/engine.h"

namespace td {

class BrakeLights : public Behaviour {
public:
    static constexpr const char* kChildName = "BrakeLights";

    void BrakeLightsOn() { Switch(true); }
    void BrakeLightsOff() { Switch(false); }

private:
    void Switch(bool on);
    // The lights found for `car_`; looked up again when the active car changes (the brake rule
    // raises its lists every frame).
    Ref<GameObject> car_;
    Ref<GameObject> lights_;
};

}  // namespace td
