#pragma once
// An obstacle spinning about its vertical axis at 100 degrees per second (one turn in 3.6 s).
// Before its first frame it remembers its rotation angles; every frame it adds to the vertical
// angle and applies all three.
#include "platform/engine.h"

namespace td {

class Rotate : public Behaviour {
public:
    static constexpr float kDegreesPerSecond = 100.f;

    // The rotation angles applied, degrees (world space).
    Vector3 angle;

    void Start() override;
    void Update() override;
};

}  // namespace td
