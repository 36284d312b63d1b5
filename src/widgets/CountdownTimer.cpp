/*
 * Counts down to a moment given as base plus duration, measured against the UTC clock each frame
 * instead of by adding up frame times. Setup arms the countdown, Start finds the text view, and
 * Update either rewrites the text or, at zero, calls the handlers and disarms. The value last
 * written, _prevSkipTimeTicksUpdate, is shared by Update and SecondsUntilWork, which must agree on
 * when the next write is due.
 */
#include "widgets/CountdownTimer.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "localization/TextFormat.h"

void CountdownTimer::Setup(std::int64_t baseTimeTicks, std::int64_t durationTicks) {
    _baseTimeTicks = baseTimeTicks;
    _durationTicks = durationTicks;
    _inProgress = true;
}

int CountdownTimer::AddCountDownHandler(CountdownEndHandler handler) {
    // Tokens count up from 1 and the map is ordered by them, so handlers run in the order they
    // were added.
    const int token = _nextToken++;
    _countDownEvent.emplace(token, std::move(handler));
    return token;
}

void CountdownTimer::RemoveCountDownHandler(int token) {
    _countDownEvent.erase(token);
}

void CountdownTimer::Start() {
    _text = GetComponent<engine::TextView>();
}

void CountdownTimer::Update(float /*deltaSeconds*/) {
    if (!_inProgress) {
        return;
    }
    const std::int64_t left =
        engine::TicksLeft(_baseTimeTicks, _durationTicks, engine::Time::UtcNowTicks());
    // Stored ahead of the end check, so that handlers reading TimeLeftTicks get this frame's
    // value.
    _skipTimeDeltaTicks = left;
    if (left <= 0) {
        // A copy: handlers may add or remove handlers while they run.
        std::vector<CountdownEndHandler> handlers;
        for (const auto& [token, handler] : _countDownEvent) {
            handlers.push_back(handler);
        }
        for (const auto& handler : handlers) {
            if (handler) {
                handler();
            }
        }
        _inProgress = false;
        return;
    }
    if (_prevSkipTimeTicksUpdate != std::numeric_limits<std::int64_t>::min()) {
        const std::int64_t change = engine::SaturatingSub(left, _prevSkipTimeTicksUpdate);
        // Compares with the value last written, not with the last frame: with 90 s shown, nothing
        // is written until the time left drops below 89 s, or rises above 91 s because the clock
        // was set back.
        if (change >= -engine::TicksPerSecond && change <= engine::TicksPerSecond) {
            return;
        }
    }
    WriteTimeLeft(left);
    _prevSkipTimeTicksUpdate = left;
}

double CountdownTimer::SecondsUntilWork() const {
    if (!_inProgress || _prevSkipTimeTicksUpdate == std::numeric_limits<std::int64_t>::min()) {
        return _inProgress ? 0.0 : NoWork;
    }
    const std::int64_t left =
        engine::TicksLeft(_baseTimeTicks, _durationTicks, engine::Time::UtcNowTicks());
    // Update writes again once the time left is more than a second from the one shown.
    const std::int64_t untilWrite = engine::SaturatingSub(
        left, engine::SaturatingSub(_prevSkipTimeTicksUpdate, engine::TicksPerSecond + 1));
    // With 90 s shown and 89.4 s left, the write is due in 0.4 s plus one tick. The smaller of
    // that and the time left is taken so that the end is not slept through.
    const std::int64_t until = std::max<std::int64_t>(0, std::min(left, untilWrite));
    return static_cast<double>(until) / static_cast<double>(engine::TicksPerSecond);
}

void CountdownTimer::WriteTimeLeft(std::int64_t left) {
    using engine::TicksPerHour;
    using engine::TicksPerMinute;
    using engine::TicksPerSecond;
    std::string text;
    // Exactly one hour still takes the short form, as 60 and 0; 90 s gives 1 and 30, and 3661 s
    // gives 1, 1 and 1.
    if (left <= TicksPerHour) {
        text = TextFormat::Format(TimeFormatMinutes,
                                  {static_cast<long long>(left / TicksPerMinute),
                                   static_cast<long long>(left % TicksPerMinute / TicksPerSecond)});
    } else {
        text = TextFormat::Format(TimeFormatHours,
                                  {static_cast<long long>(left / TicksPerHour),
                                   static_cast<long long>(left % TicksPerHour / TicksPerMinute),
                                   static_cast<long long>(left % TicksPerMinute / TicksPerSecond)});
    }
    if (auto* view = _text.Get()) {
        view->SetText(std::move(text));
    }
}
