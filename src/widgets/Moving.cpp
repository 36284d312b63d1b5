/*
 * Feeds a LinearTween with the object's world position and writes each value back; the origin is
 * read when MoveTo is called, so any starting position must be set before it.
 */
#include "widgets/Moving.h"

#include "engine/GameObject.h"

void Moving::MoveTo(engine::Vec3 destination, float duration, CompleteHandler completeHandler) {
    _tween.Begin(gameObject().Position(), destination, duration, std::move(completeHandler));
}

void Moving::MoveTo(float x, float y, float duration, CompleteHandler completeHandler) {
    MoveTo({x, y, gameObject().Position().z}, duration, std::move(completeHandler));
}

void Moving::Update(float deltaSeconds) {
    _tween.Step(deltaSeconds,
                [this](engine::Vec3 position) { gameObject().SetPosition(position); });
}
