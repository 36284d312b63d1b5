#include "widgets/LinearTween.h"

#include <algorithm>

void LinearTween::Begin(engine::Vec3 origin, engine::Vec3 destination, float duration,
                        CompleteHandler handler) {
    _inProgress = true;
    _origin = origin;
    _destination = destination;
    _duration = duration;
    _passedTime = 0.0f;
    _completeHandler = std::move(handler);
}

void LinearTween::Step(float deltaSeconds, const std::function<void(engine::Vec3)>& apply) {
    if (!_inProgress) {
        return;
    }
    if (_passedTime >= _duration) {
        _inProgress = false;
        // A copy: the handler may begin a new change, which replaces the stored one.
        if (const CompleteHandler handler = _completeHandler) {
            handler();
        }
        return;
    }
    if (_duration > 0.0f) {
        _passedTime += deltaSeconds;
        const float t = std::clamp(_passedTime / _duration, 0.0f, 1.0f);
        // Arrival puts the object exactly on the destination, not on a rounded lerp of it.
        apply(t >= 1.0f ? _destination : engine::Lerp(_origin, _destination, t));
    }
}
