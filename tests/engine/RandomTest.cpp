#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/Context.h"
#include "engine/Random.h"

namespace {

// The same seed deals the same numbers on every build: the desktop's and the web's.
TEST(RandomTest, ASeedDrawsTheSameNumbersOnEveryLibrary) {
    const engine::Context context;
    engine::Random::Seed(12345);
    std::vector<int> drawn;
    for (const int max : {2, 10, 20, 1'000'000, 7, 3}) {
        drawn.push_back(engine::Random::Range(0, max));
    }
    drawn.push_back(engine::Random::Range(-5, 5));
    drawn.push_back(engine::Random::Range(-2'000'000'000, 2'000'000'000));
    EXPECT_EQ(drawn, (std::vector<int>{0, 4, 13, 559735, 4, 0, -5, 755697911}));
    EXPECT_EQ(engine::Random::Range(4, 4), 4);
    EXPECT_EQ(engine::Random::Range(5, 4), 5);
}

#if defined(__GLIBCXX__)
// Where the library is libstdc++ the draws are its uniform_int_distribution's, so sequences
// the game was tuned and tested with stay as they were.
TEST(RandomTest, DrawsWhatLibstdcxxsDistributionDraws) {
    const engine::Context context;
    engine::Random::Seed(77);
    std::mt19937_64 reference(77);
    for (int i = 0; i < 10000; ++i) {
        const int min = i % 7 - 3;
        const int max = min + 1 + (i * 7919) % (i % 2 == 0 ? 20 : 2'000'000'000);
        ASSERT_EQ(engine::Random::Range(min, max),
                  std::uniform_int_distribution<int>(min, max - 1)(reference))
            << i;
    }
}
#endif

}  // namespace
