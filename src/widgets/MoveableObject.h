#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "widgets/Moving.h"
#include "widgets/Scaling.h"

// One call that places a flat screen item and sets it moving or scaling; the flying coin
// tokens use it. Expects an image, a Moving and a Scaling on its object. Chainable.
class MoveableObject : public engine::Component {
public:
    MoveableObject& Move(engine::Vec3 initPosition, engine::Vec3 destPosition, float duration,
                         Moving::CompleteHandler handler = {});
    // The z scale is 0 at both ends: it plays no part for flat items.
    MoveableObject& Scale(float initScale, float destScale, float duration,
                          Scaling::CompleteHandler handler = {});
    // Shows the picture at its natural size.
    MoveableObject& SetSprite(engine::SpritePtr sprite);
    // Draws above its siblings.
    MoveableObject& SetAtTopLayer();

private:
    template <class T>
    T& Required(const char* what) const;
};
