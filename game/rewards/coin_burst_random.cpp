/*
 * Draws points in the cube from -1 to 1, redrawing until one lies within the unit sphere, which
 * keeps density even.
 */
#include "game/rewards/coin_burst_random.h"

#include "platform/random.h"

namespace td::CoinBurstRandom {

Vector3 InsideUnitSphere() {
    auto axis = [] { return 2.f * Random::Value() - 1.f; };
    for (;;) {
        const Vector3 p{axis(), axis(), axis()};
        if (p.sqrMagnitude() <= 1.f) return p;
    }
}

int Range(int min, int max) {
    return Random::Range(min, max);
}

}  // namespace td::CoinBurstRandom
