#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "widgets/LinearTween.h"

// Changes its object's local scale in a straight line to a destination over a time and
// reports the end once. A new change abandons the old one at the scale reached.
class Scaling : public engine::Component {
public:
    using CompleteHandler = std::function<void()>;

    void ScaleTo(engine::Vec3 destination, float duration, CompleteHandler completeHandler = {});
    // Keeps the object's current z scale.
    void ScaleTo(float x, float y, float duration, CompleteHandler completeHandler = {});
    bool InProgress() const { return _tween.InProgress(); }

protected:
    void Update(float deltaSeconds) override;
    double SecondsUntilWork() const override { return InProgress() ? 0.0 : NoWork; }

private:
    LinearTween _tween;
};
