#include "engine/Random.h"

#include <random>

namespace engine {
namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}
}  // namespace

int Random::Range(int min, int max) {
    if (min >= max) {
        return min;
    }
    std::uniform_int_distribution<int> distribution(min, max - 1);
    return distribution(Generator());
}

void Random::Seed(std::uint64_t seed) {
    Generator().seed(seed);
}

}  // namespace engine
