/*
 * Remembers the scale on press, multiplies it by 0.9, and puts the remembered scale back on
 * release.
 */
#include "widgets/ScaleButton.h"

#include "engine/GameObject.h"

void ScaleButton::OnPointerDown(const engine::PointerEventData& /*data*/) {
    _initialScale = gameObject().LocalScale();
    gameObject().SetLocalScale(_initialScale * 0.9f);
}

void ScaleButton::OnPointerUp(const engine::PointerEventData& /*data*/) {
    gameObject().SetLocalScale(_initialScale);
}
