#pragma once

#include <cstdint>
#include <string>

// The one-hour lock of a video offer (opening the word, skipping a question), measured from a
// time stored under a preference key.
class OfferLock {
public:
    static constexpr std::int64_t DurationTicks = 36'000'000'000;

    // The time the lock counts from. A missing key is tick 0: never locked. A time later than
    // now (the clock was set back) counts from now, and is stored so, so the lock lasts at most
    // an hour rather than until the clock catches up. A text that is no time is logged and
    // counts as never stored.
    static std::int64_t Start(const std::string& prefKey);
    // Locks the offer from `now`: stores the time under the key.
    static void Lock(const std::string& prefKey, std::int64_t now);
    // True once at least an hour has passed since `start`.
    static bool IsOver(std::int64_t start, std::int64_t now);
};
