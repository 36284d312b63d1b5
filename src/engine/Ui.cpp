/*
 * Decides whether a point falls on a view and runs a button's listeners. A plain view tests its
 * world rectangle, an image can also test its sprite's alpha, and a pointer click reaches Click
 * only when the button is interactable, active and enabled.
 */
#include "engine/Ui.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

bool Graphic::HitTest(Vec2 point) const {
    return gameObject().WorldRect().Contains(point.x, point.y);
}

void ImageView::SetNativeSize() {
    if (sprite_) {
        gameObject().SetSize(sprite_->WidthUnits(), sprite_->HeightUnits());
    }
}

bool ImageView::HitTest(Vec2 point) const {
    const Rect rect = gameObject().WorldRect();
    if (!rect.Contains(point.x, point.y)) {
        return false;
    }
    // The size checks also keep the divisions below from dividing by zero.
    if (alphaThreshold_ <= 0.0f || !sprite_ || rect.width <= 0.0f || rect.height <= 0.0f) {
        return true;
    }
    // Fractions of the rectangle, from its x and y: a point 1 unit into a width of 4 gives u =
    // 0.25.
    const float u = (point.x - rect.x) / rect.width;
    const float v = (point.y - rect.y) / rect.height;
    return sprite_->AlphaAt(u, v) >= alphaThreshold_;
}

void Button::Click() {
    // A listener may remove listeners or destroy the button: walk a copy, stop once it is gone.
    const auto listeners = listeners_;
    const Handle<Button> self(this);
    for (const auto& listener : listeners) {
        // The handle is tested first, since interactable_ may be read only while the button
        // exists.
        if (!self || !interactable_) {
            return;
        }
        if (*listener) {
            Engine::Guard("Button click", *listener);
        }
    }
}

void Button::OnPointerClick(const PointerEventData& /*data*/) {
    if (interactable_ && IsActiveAndEnabled()) {
        Click();
    }
}

}  // namespace engine
