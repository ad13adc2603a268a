#pragma once
// The car's sounds: the engine and the tyres' squeal as loops the car's sound component pitches
// and fades with the speed, the throttle and the steering; the brake as a one-shot.
#include <vector>

namespace td::sounds {

// An engine note at 60 Hz with its harmonics and a deeper firing beat (0.5 s, a whole number of
// cycles of each part, so it loops at any pitch without a seam).
std::vector<float> EngineLoop();
// A tyre squeal: a wavering high tone over a hiss (0.5 s loop).
std::vector<float> TyreSquealLoop();
// Brakes biting: a short hiss with a squeak (0.45 s).
std::vector<float> Brake();

}  // namespace td::sounds
