/*
 * Steps a shown integer towards a target and tells its handlers on the way. SetRealValue fixes the
 * speed once, and Update adds a step each frame until the two values meet. A jump and a step alike
 * end in updateText, which writes the text, then reports the change, then the arrival.
 */
#include "widgets/CounterText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Ui.h"

namespace {
int ClampToInt(double value) {
    return static_cast<int>(std::clamp(value, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}
}  // namespace

void CounterText::SetRealValue(int realValue, bool animated) {
    _completeHandled = false;
    // Called before the values change, so the handler gets the old shown value, and GetRealValue
    // still returns the old target inside it.
    if (const auto handler = _targetHandler) {
        handler(_displayedValue, realValue, animated && realValue != _displayedValue);
    }
    if (animated) {
        _realValue = realValue;
        // Units per second in single precision, rounded away from zero.
        const float speed = static_cast<float>(static_cast<std::int64_t>(realValue) -
                                               static_cast<std::int64_t>(_displayedValue)) /
                            Time;
        // Rounding away from zero keeps the speed non-zero for any difference: 0 to 5 gives 2.5,
        // so 3 a second, and 5 to 0 gives -3. Zero means the value is already shown, and the code
        // falls through to the jump.
        _changeSpeed =
            ClampToInt(static_cast<double>(speed > 0.0f ? std::ceil(speed) : std::floor(speed)));
        if (_changeSpeed != 0) {
            return;
        }
    }
    ApplyRealValue(realValue);
}

void CounterText::ApplyRealValue(int realValue) {
    _changeSpeed = 0;
    _realValue = realValue;
    _displayedValue = realValue;
    updateText();
}

void CounterText::Update(float deltaSeconds) {
    if (_displayedValue == _realValue) {
        return;
    }
    // Bounded so that the conversion below stays defined; no step is larger than 2^32 anyway.
    const float scaled =
        std::clamp(deltaSeconds * static_cast<float>(_changeSpeed), -4.3e9f, 4.3e9f);
    std::int64_t next = 0;
    if (_changeSpeed >= 1) {
        const auto step = static_cast<std::int64_t>(std::max(scaled, 1.0f));
        // A speed of 3 with a frame of 0.02 s gives 0.06, raised to 1; the target caps the sum so
        // that the count does not overshoot.
        next = std::min<std::int64_t>(std::int64_t{_displayedValue} + step, _realValue);
    } else {
        const auto step = static_cast<std::int64_t>(std::min(scaled, -1.0f));
        next = std::max<std::int64_t>(std::int64_t{_displayedValue} + step, _realValue);
    }
    _displayedValue = static_cast<int>(next);
    updateText();
}

void CounterText::updateText() {
    if (auto* text = GetComponent<engine::TextView>()) {
        text->SetText(_prefix + std::to_string(_displayedValue));
    }
    if (_displayedValue != _prevDisplayedValue) {
        // Copies: a handler may replace itself while it runs.
        if (const auto handler = _changeHandler) {
            handler(_displayedValue);
        }
        _prevDisplayedValue = _displayedValue;
    }
    if (_displayedValue == _realValue && !_completeHandled) {
        // Set before the call, so that a handler which starts a new count leaves the arrival call
        // armed for it.
        _completeHandled = true;
        if (const auto handler = _completeHandler) {
            handler();
        }
    }
}
