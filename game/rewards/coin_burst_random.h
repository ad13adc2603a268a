#pragma once
// The random draws of the coin bursts (scatter points, gathering points, step lengths), from the
// game's one random source (platform/random.h): a run with the same seed flies the same bursts.
#include "platform/math.h"

namespace td::CoinBurstRandom {

// A point inside the unit sphere (uniform over its volume).
Vector3 InsideUnitSphere();
// A whole number from `min` to `max - 1` (min when max <= min).
int Range(int min, int max);

}  // namespace td::CoinBurstRandom
