#pragma once
// Marks the start mark of a level template: the gameplay controller puts every player car on
// this object's position (raised by 1 unit) and rotation.
#include "platform/engine.h"

namespace td {

class CarPosition : public Behaviour {};

}  // namespace td
