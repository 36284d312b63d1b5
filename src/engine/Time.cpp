/*
 * Serves frame time from the ClockState of the current context and wall-clock time as 100-ns
 * ticks. BeginFrame advances the clock and the getters read what it left, so values hold still
 * between two frames. UtcNowTicks stands apart: it works without a context and prefers an injected
 * source over the system clock.
 */
#include "engine/Time.h"

#include <chrono>
#include <limits>

#include "engine/Context.h"
#include "engine/ContextParts.h"

namespace engine {
namespace {
ClockState& Clock() {
    return Context::Current().Parts().clock;
}
}  // namespace

float Time::DeltaTime() {
    return Clock().deltaTime;
}

double Time::GameTime() {
    return Clock().gameTime;
}

std::int64_t Time::FrameCount() {
    return Clock().frameCount;
}

std::int64_t Time::UtcNowTicks() {
    if (const Context* context = Context::TryCurrent()) {
        if (const auto& source = context->Parts().clock.utcNow) {
            return source();
        }
    }
    using namespace std::chrono;
    const auto sinceEpoch = system_clock::now().time_since_epoch();
    // The cast cuts the clock's own unit down to whole ticks: one second after 1970 gives
    // UnixEpochTicks + 10,000,000.
    return UnixEpochTicks +
           duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(sinceEpoch).count();
}

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    // A sum can overflow only when both operands have the same sign, so the sign of b alone tells
    // which end was passed.
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

std::int64_t SaturatingSub(std::int64_t a, std::int64_t b) {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) {
        // Taking away a negative number can only overflow upwards: 0 minus the smallest int64
        // gives the largest.
        return b < 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    }
    return difference;
}

void Time::SetUtcNowSource(std::function<std::int64_t()> source) {
    Clock().utcNow = std::move(source);
}

void Time::BeginFrame(float deltaSeconds) {
    ClockState& clock = Clock();
    clock.deltaTime = deltaSeconds;
    clock.gameTime += static_cast<double>(deltaSeconds);
    ++clock.frameCount;
}

// Leaves utcNow in place, so an injected source outlives a reset.
void Time::Reset() {
    ClockState& clock = Clock();
    clock.deltaTime = 0.0f;
    clock.gameTime = 0.0;
    clock.frameCount = 0;
}

}  // namespace engine
