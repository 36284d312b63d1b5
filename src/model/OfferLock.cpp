/*
 * Keeps an offer's lock as one stored time: Lock writes it, Start reads it back and corrects it,
 * and IsOver compares it with the present.
 */
#include "model/OfferLock.h"

#include <exception>

#include "data/PrefsHelper.h"
#include "engine/Log.h"
#include "engine/Time.h"

std::int64_t OfferLock::Start(const std::string& prefKey) {
    std::int64_t stored = 0;
    try {
        stored = PrefsHelper::GetTime(prefKey);
    } catch (const std::exception& e) {
        engine::Debug::Log(std::string("[OfferLock] Start : ") + e.what() +
                           "; counted as never stored");
        return 0;
    }
    const std::int64_t now = engine::Time::UtcNowTicks();
    if (stored > now) {
        engine::Debug::Log("[OfferLock] Start : '" + prefKey +
                           "' lies in the future; the lock counts from now");
        // Without this write, each later call would return a newer now while the stored time stays
        // ahead, and the lock would not run down.
        try {
            PrefsHelper::SetTime(prefKey, now);
        } catch (const std::exception& e) {
            // The lock still counts from now in this run.
            engine::Debug::Log(std::string("[OfferLock] Start : ") + e.what());
        }
        return now;
    }
    return stored;
}

void OfferLock::Lock(const std::string& prefKey, std::int64_t now) {
    PrefsHelper::SetTime(prefKey, now);
}

bool OfferLock::IsOver(std::int64_t start, std::int64_t now) {
    // The bound is inclusive: a difference of exactly DurationTicks is over.
    return engine::SaturatingSub(now, start) >= DurationTicks;
}
