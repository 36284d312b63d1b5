#pragma once

#include <cstdint>
#include <vector>

#include "data/ProtectedNames.h"
#include "engine/Time.h"

// Game-wide constants.
class Constants {
public:
    // Separators of the answer words inside a question's words text: a fresh copy per call.
    static std::vector<char> WordSplitChars() { return {'|'}; }

    static constexpr const char* BroadcastDataUpdated = "DataUpdated";
    static constexpr const char* PrefLastQuestion = ProtectedNames::LastQuestion;
    static constexpr const char* PrefRated = "rated";

    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 1'000 * TicksPerMillisecond;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    // The app's store package identifier (opens the store page).
    static constexpr const char* AndroidAppId = "org.picquiz.game";
};

static_assert(Constants::TicksPerSecond == engine::TicksPerSecond);
static_assert(Constants::TicksPerHour == engine::TicksPerHour);
static_assert(Constants::TicksPerDay == 864'000'000'000);
