#pragma once
// A decorative spin: the object turns about its z axis at RotateMultiplier degrees per second of
// game time, from the angles it had before its first frame.
#include "platform/engine.h"

namespace td {

class UIRotate : public Behaviour {
public:
    Vector3 angle;
    float RotateMultiplier = 30.f;  // degrees per second

    void Start() override;
    void Update() override;
};

}  // namespace td
