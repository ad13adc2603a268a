/*
 * Accumulates the angle in its own field and never reads it back per frame.
 */
#include "game/driving/rotate.h"

namespace td {

void Rotate::Start() {
    angle = transform()->eulerAngles();
}

void Rotate::Update() {
    angle.y += kDegreesPerSecond * Time::deltaTime();
    transform()->SetEulerAngles(angle);
}

}  // namespace td
