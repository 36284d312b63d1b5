#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class TextView;
}

// Shows the time left until a moment in UTC on the text view of its object, writing at most
// about once a second, and raises CountDownEvent when the time is up.
class CountdownTimer : public engine::Component {
public:
    using CountdownEndHandler = std::function<void()>;

    static constexpr const char* TimeFormatHours = "{0:00}:{1:00}:{2:00}";
    static constexpr const char* TimeFormatMinutes = "{0:00}:{1:00}";

    // Counts down `durationTicks` from `baseTimeTicks` (UTC ticks).
    void Setup(std::int64_t baseTimeTicks, std::int64_t durationTicks);
    bool InProgress() const { return _inProgress; }
    // The time left at the last frame.
    std::int64_t TimeLeftTicks() const { return _skipTimeDeltaTicks; }

    // CountDownEvent: add returns the token that removes the handler again.
    int AddCountDownHandler(CountdownEndHandler handler);
    void RemoveCountDownHandler(int token);

protected:
    void Start() override;
    void Update(float deltaSeconds) override;
    // Until the shown time changes, or the countdown ends.
    double SecondsUntilWork() const override;

private:
    void WriteTimeLeft(std::int64_t left);

    engine::Handle<engine::TextView> _text;
    std::int64_t _baseTimeTicks = 0;
    std::int64_t _durationTicks = 0;
    // Nothing shown yet.
    std::int64_t _prevSkipTimeTicksUpdate = std::numeric_limits<std::int64_t>::min();
    std::int64_t _skipTimeDeltaTicks = 0;
    bool _inProgress = false;
    std::map<int, CountdownEndHandler> _countDownEvent;
    int _nextToken = 1;
};
