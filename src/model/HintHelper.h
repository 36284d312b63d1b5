#pragma once

#include <cstdint>

// When a video was last watched for a hint, and the one-hour lock after it. Times are ticks.
class HintHelper {
public:
    static constexpr std::int64_t VideoBlockTimeTicks = 36'000'000'000;
    static constexpr const char* PrefHintForVideoWatchTime = "hint_for_video_watch_time";

    // Tick 0 when never stored.
    static std::int64_t GetHintForVideoWatchTime();
    static void SetHintForVideoWatchTime();
    // Ticks left of the lock that began at watchVideoTimeTicks; 0 or less when it is over.
    static std::int64_t GetTimerDeltaTicks(std::int64_t watchVideoTimeTicks);
};
