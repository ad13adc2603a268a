#pragma once
// The rear lights of the active car, switched by the brake rule's light lists: the brake lights
// (its "BrakeLights" child) on and off, and the reverse light (its "ReverseLights" child), which
// shines in every frame the rule raises it (the gear in reverse with the finger down) and goes
// out in the first frame it does not. A car without those children, or no gameplay controller,
// is left alone.
#include <cstdint>

#include "platform/engine.h"

namespace td {

class BrakeLights : public Behaviour {
public:
    static constexpr const char* kChildName = "BrakeLights";
    static constexpr const char* kReverseChildName = "ReverseLights";

    void BrakeLightsOn() { Switch(brake_, kChildName, true); }
    void BrakeLightsOff() { Switch(brake_, kChildName, false); }
    void ReverseLightOn();
    // Puts the reverse light out when nothing raised it this frame.
    void LateUpdate() override;

private:
    // One light of the active car, looked up again when the active car changes (the brake rule
    // raises its lists every frame).
    struct Lamp {
        Ref<GameObject> car;
        Ref<GameObject> lights;
    };
    static void Switch(Lamp& lamp, const char* childName, bool on);
    Lamp brake_, reverse_;
    int64_t reverseFrame_ = -1;  // the frame the reverse light was last raised
};

}  // namespace td
