#include "engine/Random.h"

#include <random>

#include "engine/Context.h"
#include "engine/ContextParts.h"

namespace engine {
namespace {
__extension__ using Wide = unsigned __int128;
}  // namespace

int Random::Range(int min, int max) {
    if (min >= max) {
        return min;
    }
    // std::uniform_int_distribution's algorithm is each library's own, so the same seed would
    // deal other letters on the web (libc++) than on the desktop (libstdc++). This is the one
    // libstdc++ uses over a 64-bit generator, Lemire's nearly divisionless method (ACM TOMACS
    // 29(1), 2019): the desktop's sequences stay as they were, and the web deals the same.
    auto& generator = Context::Current().Parts().random;
    const std::uint64_t range =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min));
    Wide product = static_cast<Wide>(generator()) * range;
    auto low = static_cast<std::uint64_t>(product);
    if (low < range) {
        const std::uint64_t threshold = (0 - range) % range;
        while (low < threshold) {
            product = static_cast<Wide>(generator()) * range;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(product >> 64));
}

void Random::Seed(std::uint64_t seed) {
    Context::Current().Parts().random.seed(seed);
}

}  // namespace engine
