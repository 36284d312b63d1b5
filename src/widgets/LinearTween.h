#pragma once

#include <functional>

#include "engine/Math.h"

// The state of a straight-line change over a time, shared by moves and scales. The end is
// reported on the step after the one that reaches the destination, so callers see the object
// at rest on its destination for one frame first.
class LinearTween {
public:
    using CompleteHandler = std::function<void()>;

    // Drops the handler of a change in progress without calling it.
    void Begin(engine::Vec3 origin, engine::Vec3 destination, float duration,
               CompleteHandler handler);
    // One frame: `apply` receives the new value while the change runs; at the end the handler
    // runs once (after the change left the in-progress state, so it may begin another).
    void Step(float deltaSeconds, const std::function<void(engine::Vec3)>& apply);
    bool InProgress() const { return _inProgress; }

private:
    bool _inProgress = false;
    engine::Vec3 _origin;
    engine::Vec3 _destination;
    float _duration = 0.0f;
    float _passedTime = 0.0f;
    CompleteHandler _completeHandler;
};
