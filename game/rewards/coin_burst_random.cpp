#include "game/rewards/coin_burst_random.h"

#include <random>

namespace td::CoinBurstRandom {

namespace {

std::minstd_rand& Generator() {
    static std::minstd_rand generator{20240611u};
    return generator;
}

}  // namespace

Vector3 InsideUnitSphere() {
    std::uniform_real_distribution<float> axis(-1.f, 1.f);
    for (;;) {
        const Vector3 p{axis(Generator()), axis(Generator()), axis(Generator())};
        if (p.sqrMagnitude() <= 1.f) return p;
    }
}

int Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

}  // namespace td::CoinBurstRandom
