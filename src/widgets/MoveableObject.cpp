/*
 * Wraps placing, moving, scaling and picture changes into calls that return the object itself; the
 * motion is run by the Moving and Scaling components beside it.
 */
#include "widgets/MoveableObject.h"

#include <stdexcept>
#include <string>

#include "engine/GameObject.h"
#include "engine/Ui.h"

template <class T>
T& MoveableObject::Required(const char* what) const {
    // A missing component throws, with the object's name in the message, instead of being skipped.
    T* component = GetComponent<T>();
    if (!component) {
        throw std::logic_error("[MoveableObject] '" + gameObject().Name() + "' has no " + what);
    }
    return *component;
}

MoveableObject& MoveableObject::Move(engine::Vec3 initPosition, engine::Vec3 destPosition,
                                     float duration, Moving::CompleteHandler handler) {
    Moving& moving = Required<Moving>("Moving");
    // The start has to be set before MoveTo, which takes the object's current position as its
    // origin. The lookup above comes first, so a throw leaves the object where it was.
    gameObject().SetPosition(initPosition);
    moving.MoveTo(destPosition, duration, std::move(handler));
    return *this;
}

MoveableObject& MoveableObject::Scale(float initScale, float destScale, float duration,
                                      Scaling::CompleteHandler handler) {
    Scaling& scaling = Required<Scaling>("Scaling");
    // As in Move, ScaleTo reads its origin from the scale set here.
    gameObject().SetLocalScale({initScale, initScale, 0.0f});
    scaling.ScaleTo({destScale, destScale, 0.0f}, duration, std::move(handler));
    return *this;
}

MoveableObject& MoveableObject::SetSprite(engine::SpritePtr sprite) {
    auto& image = Required<engine::ImageView>("image");
    image.SetSprite(std::move(sprite));
    image.SetNativeSize();
    return *this;
}

MoveableObject& MoveableObject::SetAtTopLayer() {
    gameObject().SetAsLastSibling();
    return *this;
}
