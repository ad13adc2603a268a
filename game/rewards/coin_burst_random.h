#pragma once
// The random draws of the coin bursts (scatter points, gathering points, step lengths). One
// generator with a fixed seed: the same burst flies the same way in every run, so headless runs
// and screenshots repeat exactly.
#include "platform/math.h"

namespace td::CoinBurstRandom {

// A point inside the unit sphere (uniform over its volume).
Vector3 InsideUnitSphere();
// A whole number from `min` to `max - 1` (min when max <= min).
int Range(int min, int max);

}  // namespace td::CoinBurstRandom
