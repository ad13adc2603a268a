#pragma once
// The game's one source of random choices (the verdict words, the coin bursts' flights, ...).
// Seeded once per run: the program picks the seed (a fixed one headless, a fresh one in a window,
// or the one given on its command line) and logs it, so any run can be played again exactly.
#include <cstdint>

namespace td::Random {

// Starts the sequence afresh from `seed`.
void Seed(std::uint32_t seed);
// The seed of the current sequence.
std::uint32_t CurrentSeed();
// A seed nobody chose (from the device's entropy source), for a player's run.
std::uint32_t FreshSeed();

// A float in [0, 1).
float Value();
// A whole number from `min` to `max - 1`; `min` when max <= min.
int Range(int min, int max);

}  // namespace td::Random
