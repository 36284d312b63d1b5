#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine {

struct PointerEventData {
    Vec2 position;  // world units
    int pointerId = 0;
};

// Pointer events go to the topmost view under the point, then up its ancestors to the first
// object that has a component handling them.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// Keys go to the key handlers from the topmost object down (drawing order reversed, the
// persistent scene's full-screen views first), and stop at the first that takes them: a
// modal view takes what the screen beneath must not hear, as its backdrop does with touches.
class IKeyHandler {
public:
    virtual ~IKeyHandler() = default;
    // True when the key was taken.
    virtual bool OnKey(const KeyEvent& key) = 0;
};

// A view drawn in the object's rectangle; it catches pointers unless raycastTarget is off.
class Graphic : public Component {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }
    // Whether a world point falls on this view.
    virtual bool HitTest(Vec2 point) const;

private:
    Color color_{};
    bool raycastTarget_ = true;
};

enum class TextAlignment { Left, Center, Right };

// UTF-8 text drawn in the rectangle, wrapped to its width, centred vertically.
class TextView : public Graphic {
public:
    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // Height of a line in world units.
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
    bool Bold() const { return bold_; }
    void SetBold(bool bold) { bold_ = bold; }

private:
    std::string text_;
    float fontSize_ = 0.3f;
    TextAlignment alignment_ = TextAlignment::Center;
    bool bold_ = false;
};

// A sprite stretched over the rectangle (or a plain colour when it has none).
class ImageView : public Graphic {
public:
    const SpritePtr& GetSprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
    // Resizes the rectangle to the sprite's own size.
    void SetNativeSize();
    // Points whose alpha is below this are not caught (0: the whole rectangle catches).
    float AlphaHitTestMinimumThreshold() const { return alphaThreshold_; }
    void SetAlphaHitTestMinimumThreshold(float value) { alphaThreshold_ = value; }
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value) { preserveAspect_ = value; }
    bool HitTest(Vec2 point) const override;

private:
    SpritePtr sprite_;
    float alphaThreshold_ = 0.0f;
    bool preserveAspect_ = false;
};

// A world-space sprite centred on the object's position, sized by the sprite (100 px per unit)
// and the object's world scale. It does not catch pointers.
class SpriteView : public Component {
public:
    const SpritePtr& GetSprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }

private:
    SpritePtr sprite_;
    Color color_{};
};

// A clickable element: calls its listeners on a click while interactable.
class Button : public Component, public IPointerClickHandler {
public:
    using Listener = std::function<void()>;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    void AddListener(Listener listener) {
        listeners_.push_back(std::make_shared<Listener>(std::move(listener)));
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t ListenerCount() const { return listeners_.size(); }
    // What a click does: each listener in order, while the button stays interactable.
    void Click();
    void OnPointerClick(const PointerEventData& data) override;

private:
    // Shared so a click can walk a stable copy of the list while listeners keep their own state.
    std::vector<std::shared_ptr<Listener>> listeners_;
    bool interactable_ = true;
};

}  // namespace engine
