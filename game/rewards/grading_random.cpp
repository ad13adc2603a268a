#include "game/rewards/grading_random.h"

#include <random>

namespace td {
namespace {

std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

}  // namespace

float GradingRandomValue() { return std::uniform_real_distribution<float>(0.f, 1.f)(Generator()); }

int GradingRandomIndex(int count) {
    if (count <= 1) return 0;
    return std::uniform_int_distribution<int>(0, count - 1)(Generator());
}

}  // namespace td
