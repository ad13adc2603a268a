#pragma once
// An obstacle sliding at a constant velocity: every frame its world position moves by
// movementVector x the scaled frame time.
#include "platform/engine.h"

namespace td {

class Movement : public Behaviour {
public:
    // World-space velocity, units per second.
    Vector3 movementVector;

    void Update() override;
};

}  // namespace td
