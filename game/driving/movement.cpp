#include "game/driving/movement.h"

#include <algorithm>
#include <cmath>

namespace td {

namespace {

// The offset after moving `distance` units from `travelled` along a leg of `travel` units that
// turns back at its end (travel 0: no turning back).
Vector3 Travel(Vector3 velocity, float travel, float travelled, float seconds,
               Vector3* velocityAfter = nullptr, float* travelledAfter = nullptr) {
    const float speed = velocity.magnitude();
    float distance = speed * seconds;
    Vector3 offset;
    Vector3 v = velocity;
    if (travel > 0.f && speed > 0.f) {
        while (distance > 0.f) {
            const float leg = std::min(distance, travel - travelled);
            offset = offset + v * (leg / speed);
            distance -= leg;
            travelled += leg;
            if (travelled >= travel - 1e-5f) {
                v = v * -1.f;
                travelled = 0.f;
            }
        }
    } else {
        offset = velocity * seconds;
    }
    if (velocityAfter) *velocityAfter = v;
    if (travelledAfter) *travelledAfter = travelled;
    return offset;
}

}  // namespace

Vector3 Movement::OffsetAhead(float ahead) const {
    return Travel(movementVector, travel, travelled_, ahead);
}

void Movement::Update() {
    const Vector3 step =
        Travel(movementVector, travel, travelled_, Time::deltaTime(), &movementVector, &travelled_);
    transform()->SetPosition(transform()->position() + step);
}

}  // namespace td
