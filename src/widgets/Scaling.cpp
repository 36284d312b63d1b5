/*
 * Runs a LinearTween on the object's local scale; ScaleTo reads the starting scale at the call, so
 * it must be set beforehand, and Update applies each step.
 */
#include "widgets/Scaling.h"

#include "engine/GameObject.h"

void Scaling::ScaleTo(engine::Vec3 destination, float duration, CompleteHandler completeHandler) {
    _tween.Begin(gameObject().LocalScale(), destination, duration, std::move(completeHandler));
}

void Scaling::ScaleTo(float x, float y, float duration, CompleteHandler completeHandler) {
    ScaleTo({x, y, gameObject().LocalScale().z}, duration, std::move(completeHandler));
}

void Scaling::Update(float deltaSeconds) {
    _tween.Step(deltaSeconds, [this](engine::Vec3 scale) { gameObject().SetLocalScale(scale); });
}
