#include "platform/random.h"

#include <random>

namespace td::Random {
namespace {

// Before any seed is set (tests that never call Seed) the sequence starts from this one.
constexpr std::uint32_t kDefaultSeed = 1;

struct Source {
    std::uint32_t seed = kDefaultSeed;
    std::mt19937 generator{kDefaultSeed};
};

Source& State() {
    static Source source;
    return source;
}

}  // namespace

void Seed(std::uint32_t seed) {
    State().seed = seed;
    State().generator.seed(seed);
}

std::uint32_t CurrentSeed() {
    return State().seed;
}

std::uint32_t FreshSeed() {
    return std::random_device{}();
}

float Value() {
    // generate_canonical can round up to 1 with floats; a double drawn and narrowed below 1 cannot.
    const double v = std::uniform_real_distribution<double>(0.0, 1.0)(State().generator);
    const float f = static_cast<float>(v);
    return f < 1.f ? f : 0.f;
}

int Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(State().generator);
}

}  // namespace td::Random
