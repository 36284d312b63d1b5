// Turns the loaded scenes into the frame's draw list: the only walk over the tree that drawing
// needs, so that backends see nothing but the list.
#include <algorithm>

#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/Ui.h"

namespace engine {
namespace {
Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Draws an image into its object's world rectangle. The button tint is applied before the alpha
// test, so a tint that brings alpha to zero drops the image altogether.
void AddImage(const GameObject& object, const ImageView& view, DrawList& out) {
    Color color = view.GetColor();
    if (const auto* button = object.GetComponent<Button>(); button && !button->Interactable()) {
        color = Multiply(color, DrawList::DisabledTint);
    }
    Rect rect = object.WorldRect();
    if (color.a <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) {
        return;
    }
    const SpritePtr& sprite = view.GetSprite();
    // An image without a sprite still shows, as a plain rectangle in its colour; AddSprite, by
    // contrast, draws nothing then.
    if (!sprite) {
        out.AddRect(rect, color);
        return;
    }
    if (view.PreserveAspect() && sprite->Width() > 0 && sprite->Height() > 0) {
        // Fits the sprite inside the rectangle and centres it. A 200x100 sprite in a 100x100
        // rectangle has aspect 2, so the width is min(100, 200) = 100, the height 50, and y moves
        // by 25. The size checks above keep the divisions away from zero.
        const float aspect =
            static_cast<float>(sprite->Width()) / static_cast<float>(sprite->Height());
        const float fitWidth = std::min(rect.width, rect.height * aspect);
        const float fitHeight = fitWidth / aspect;
        rect = {rect.x + (rect.width - fitWidth) / 2, rect.y + (rect.height - fitHeight) / 2,
                fitWidth, fitHeight};
    }
    out.AddSprite(rect, *sprite, color);
}

void AddSprite(const GameObject& object, const SpriteView& view, DrawList& out) {
    const SpritePtr& sprite = view.GetSprite();
    if (!sprite || view.GetColor().a <= 0.0f) {
        return;
    }
    const Vec3 position = object.Position();
    const Vec3 scale = object.WorldScale();
    const float width = sprite->WidthUnits() * scale.x;
    const float height = sprite->HeightUnits() * scale.y;
    // The position is the sprite's centre, so half the scaled size is taken off: 2 units wide at
    // scale 1.5 and x = 4 spans 2.5 to 5.5.
    out.AddSprite({position.x - width / 2, position.y - height / 2, width, height}, *sprite,
                  view.GetColor());
}

void AddText(const GameObject& object, const TextView& view, DrawList& out) {
    if (view.Text().empty() || view.GetColor().a <= 0.0f) {
        return;
    }
    // Only the vertical scale changes the letter size: font size 20 at a y scale of 0.5 is drawn
    // at 10.
    out.AddText(object.WorldRect(), view.Text(), view.FontSize() * object.WorldScale().y,
                view.Alignment(), view.Bold(), view.GetColor());
}

void AddObject(const GameObject& object, DrawList& out) {
    if (object.Components().empty()) {
        return;
    }
    const Vec3 scale = object.WorldScale();
    // Written as a negated "greater than" so that a NaN scale is refused along with zero and
    // negative ones.
    if (!(scale.x > 0.0f && scale.y > 0.0f)) {
        return;
    }
    for (const auto& component : object.Components()) {
        if (!component->IsComponentEnabled()) {
            continue;
        }
        // The first matching kind wins, so a component goes through one Add function at most, and
        // an object's components enter the list in their stored order.
        if (const auto* image = dynamic_cast<const ImageView*>(component.get())) {
            AddImage(object, *image, out);
        } else if (const auto* text = dynamic_cast<const TextView*>(component.get())) {
            AddText(object, *text, out);
        } else if (const auto* sprite = dynamic_cast<const SpriteView*>(component.get())) {
            AddSprite(object, *sprite, out);
        }
    }
}
}  // namespace

void BuildDrawList(const Engine& engine, DrawList& out) {
    out.Clear();
    // The clip goes in before the objects, right after the clear, so it precedes all they add.
    out.AddClip(CameraView);
    engine.VisitObjects(false, [&](const GameObject& object) {
        AddObject(object, out);
        return true;
    });
}

}  // namespace engine
