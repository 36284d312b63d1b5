#include "engine/Time.h"

#include <chrono>
#include <limits>

namespace engine {
namespace {
std::function<std::int64_t()>& Source() {
    static std::function<std::int64_t()> source;
    return source;
}
}  // namespace

std::int64_t Time::UtcNowTicks() {
    if (auto& source = Source()) {
        return source();
    }
    using namespace std::chrono;
    const auto sinceEpoch = system_clock::now().time_since_epoch();
    return UnixEpochTicks +
           duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(sinceEpoch).count();
}

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

std::int64_t SaturatingSub(std::int64_t a, std::int64_t b) {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) {
        return b < 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    }
    return difference;
}

void Time::SetUtcNowSource(std::function<std::int64_t()> source) {
    Source() = std::move(source);
}

void Time::BeginFrame(float deltaSeconds) {
    deltaTime_ = deltaSeconds;
    gameTime_ += static_cast<double>(deltaSeconds);
    ++frameCount_;
}

void Time::Reset() {
    deltaTime_ = 0.0f;
    gameTime_ = 0.0;
    frameCount_ = 0;
}

}  // namespace engine
