#pragma once
// Reading a stored choice that the game uses as a list index (the car, colour, wheel set, spoiler
// or steering wheel in use). A value out of range, or a key holding a float or a text, is logged
// with the key and the value and read as the fallback; what is stored is left as it is.
#include <cstdint>

#include "game/flow/player_keys.h"

namespace td {

// The stored index under `key` when it names one of `count` items, else `fallback` (logged).
// A missing key reads the key's default, which is then checked like a stored value.
int32_t ReadStoredIndex(const Keys::IntKey& key, int32_t count, int32_t fallback = 0);

}  // namespace td
