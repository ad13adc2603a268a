#include "game/ui/ui_rotate.h"

#include <cmath>

namespace td {

void UIRotate::Start() {
    angle = transform()->eulerAngles();
}

void UIRotate::Update() {
    // Kept within one turn, so a spin left running for days keeps its precision.
    angle.z = std::fmod(angle.z + Time::deltaTime() * RotateMultiplier, 360.f);
    transform()->SetEulerAngles(angle);
}

}  // namespace td
