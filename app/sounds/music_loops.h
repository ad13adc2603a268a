#pragma once
// The game's two music loops, written as short scores and rendered at start-up with the sound
// synthesiser: a relaxed menu loop and a driving loop with a beat. Each repeats without a seam.
#include <vector>

namespace td::sounds {

// C - Am - F - G at 96 beats a minute: a soft pad, a bass and a plucked arpeggio (10 s).
std::vector<float> MenuLoop();
// Am - F - C - G at 128 beats a minute: kick, snare, hats, a pulsing bass and a lead (7.5 s).
std::vector<float> DriveLoop();

}  // namespace td::sounds
