#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// A time is a count of 100-ns ticks since 0001-01-01 00:00:00 (proleptic Gregorian).
inline constexpr std::int64_t TicksPerSecond = 10'000'000;
inline constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
inline constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
// Ticks at 1970-01-01 00:00:00 UTC.
inline constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

// Tick arithmetic that saturates instead of overflowing: stored times come back from the
// preference store as text, and a damaged one must not wrap a lock around.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b);
std::int64_t SaturatingSub(std::int64_t a, std::int64_t b);
// Ticks left of a lock of `duration` that began at `start`: start + duration - now.
inline std::int64_t TicksLeft(std::int64_t start, std::int64_t duration, std::int64_t now) {
    return SaturatingSub(SaturatingAdd(start, duration), now);
}

// Game time of the frame loop (the current context's), set by the engine at each frame.
class Time {
public:
    // Seconds since the previous frame.
    static float DeltaTime();
    // Seconds of game time since the engine started.
    static double GameTime();
    static std::int64_t FrameCount();

    // Current UTC time in ticks; tests inject their own source (per context). With no context
    // running, the system clock.
    static std::int64_t UtcNowTicks();
    static void SetUtcNowSource(std::function<std::int64_t()> source);

    // Called by the engine only.
    static void BeginFrame(float deltaSeconds);
    static void Reset();
};

}  // namespace engine
