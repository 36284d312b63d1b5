#pragma once

#include <cstdint>

namespace engine {

// The shared random generator of the game (the current context's; each context starts
// from a random seed).
class Random {
public:
    // An integer in [min, max); min itself when min >= max.
    static int Range(int min, int max);
    static void Seed(std::uint64_t seed);
};

}  // namespace engine
