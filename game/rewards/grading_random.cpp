/*
 * Thin wrappers over the platform generator; a count of 1 or less gives 0 without drawing.
 */
#include "game/rewards/grading_random.h"

#include "platform/random.h"

namespace td {

float GradingRandomValue() {
    return Random::Value();
}

int GradingRandomIndex(int count) {
    return count <= 1 ? 0 : Random::Range(0, count);
}

}  // namespace td
