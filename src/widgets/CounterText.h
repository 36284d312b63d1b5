#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"

// Shows a whole number on the text view of its object and counts the shown value towards a new
// one in about `Time` seconds, at least one unit a frame.
class CounterText : public engine::Component {
public:
    using CompleteHandlerDelegate = std::function<void()>;
    using ChangeHandlerDelegate = std::function<void(int value)>;
    // Told of every new value to reach: the value shown at that moment, the new one, and
    // whether the counter counts towards it (false: it jumps).
    using TargetHandlerDelegate = std::function<void(int shown, int target, bool counting)>;

    static constexpr float Time = 2.0f;

    // Counts towards `realValue` when animated, jumps to it otherwise. Re-arms the arrival call.
    void SetRealValue(int realValue, bool animated);
    int GetRealValue() const { return _realValue; }
    int DisplayedValue() const { return _displayedValue; }

    void SetPrefix(std::string prefix) { _prefix = std::move(prefix); }
    const CompleteHandlerDelegate& CompleteHandler() const { return _completeHandler; }
    void SetCompleteHandler(CompleteHandlerDelegate handler) {
        _completeHandler = std::move(handler);
    }
    const ChangeHandlerDelegate& ChangeHandler() const { return _changeHandler; }
    void SetChangeHandler(ChangeHandlerDelegate handler) { _changeHandler = std::move(handler); }
    void SetTargetHandler(TargetHandlerDelegate handler) { _targetHandler = std::move(handler); }

protected:
    void Update(float deltaSeconds) override;
    double SecondsUntilWork() const override {
        return _displayedValue != _realValue ? 0.0 : NoWork;
    }

private:
    void ApplyRealValue(int realValue);
    void updateText();

    std::string _prefix;
    int _realValue = 0;
    int _displayedValue = 0;
    int _prevDisplayedValue = 0;
    int _changeSpeed = 0;
    CompleteHandlerDelegate _completeHandler;
    ChangeHandlerDelegate _changeHandler;
    TargetHandlerDelegate _targetHandler;
    bool _completeHandled = true;
};
