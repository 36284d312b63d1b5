#include "engine/Random.h"

#include <random>

#include "engine/Context.h"
#include "engine/ContextParts.h"

namespace engine {

int Random::Range(int min, int max) {
    if (min >= max) {
        return min;
    }
    std::uniform_int_distribution<int> distribution(min, max - 1);
    return distribution(Context::Current().Parts().random);
}

void Random::Seed(std::uint64_t seed) {
    Context::Current().Parts().random.seed(seed);
}

}  // namespace engine
