#pragma once
// An obstacle sliding at a constant velocity: every frame its world position moves by
// movementVector x the scaled frame time.
#include "platform/engine.h"

namespace td {

class Movement : public Behaviour {
public:
    // World-space velocity, units per second.
    Vector3 movementVector;
    // A forklift working across the road turns back after `travel` units and so shuttles to and
    // fro; 0: it drives on for good.
    float travel = 0.f;

    // Where it will be `ahead` seconds from now, relative to where it is.
    Vector3 OffsetAhead(float ahead) const;

    void Update() override;

private:
    float travelled_ = 0.f;  // units along the present direction
};

}  // namespace td
