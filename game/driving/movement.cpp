#include "game/driving/movement.h"

namespace td {

void Movement::Update() { transform()->SetPosition(transform()->position() + movementVector * Time::deltaTime()); }

}  // namespace td
