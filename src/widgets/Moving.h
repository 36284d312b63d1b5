#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "widgets/LinearTween.h"

// Moves its object's world position in a straight line to a destination over a time and
// reports the end once. A new move abandons the old one where the object stands.
class Moving : public engine::Component {
public:
    using CompleteHandler = std::function<void()>;

    void MoveTo(engine::Vec3 destination, float duration, CompleteHandler completeHandler = {});
    // Keeps the object's current world z.
    void MoveTo(float x, float y, float duration, CompleteHandler completeHandler = {});
    bool InProgress() const { return _tween.InProgress(); }

protected:
    void Update(float deltaSeconds) override;
    double SecondsUntilWork() const override { return InProgress() ? 0.0 : NoWork; }

private:
    LinearTween _tween;
};
