/*
 * Keeps the time of the last video in the preferences and works out what is left of the lock from
 * the current UTC time.
 */
#include "model/HintHelper.h"

#include "data/PrefsHelper.h"
#include "engine/Time.h"

std::int64_t HintHelper::GetHintForVideoWatchTime() {
    return PrefsHelper::GetTime(PrefHintForVideoWatchTime);
}

void HintHelper::SetHintForVideoWatchTime() {
    PrefsHelper::SetTime(PrefHintForVideoWatchTime, engine::Time::UtcNowTicks());
}

std::int64_t HintHelper::GetTimerDeltaTicks(std::int64_t watchVideoTimeTicks) {
    return engine::TicksLeft(watchVideoTimeTicks, VideoBlockTimeTicks, engine::Time::UtcNowTicks());
}
