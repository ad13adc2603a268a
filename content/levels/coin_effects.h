#pragma once
// The coins' feedback on the road and on the level's coin counter: the burst of gold sparks that
// some pickups spawn where the coin was, and the counter's pulse when it counts.
#include "platform/engine.h"

namespace td::content {

// An inactive world-space particle burst, the template a coin copies on a pickup.
GameObject* BuildCoinBurstTemplate(Transform* parent);
// A pulse on `target` (a punch of its scale) that plays each time it is restarted; switched off
// until then.
void AddCounterPulse(GameObject* target);

}  // namespace td::content
