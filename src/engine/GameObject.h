#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Scene;

// A scene object: a name, an on-screen transform (position relative to the parent, local
// scale, and a rectangle with pivot and size for UI elements), components and ordered
// children. It owns its components and its children.
class GameObject final : public Object {
public:
    using Builder = std::function<void(GameObject& root)>;

    explicit GameObject(std::string name);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // --- activity
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // --- hierarchy
    // The parent object; none for a scene's top-level objects.
    GameObject* Parent() const;
    Scene* GetScene() const;
    std::size_t ChildCount() const { return children_.size(); }
    GameObject& Child(std::size_t index) const { return *children_.at(index); }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    // Moves this object under another parent (none: the top level of the active scene),
    // keeping its world position when asked to.
    void SetParent(GameObject* parent, bool keepWorldPosition = true);
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // A descendant by a path of names ("panel/okButton"); none when absent.
    GameObject* Find(const std::string& path) const;
    // Names from the top-level object down to this one, joined with '/'.
    std::string Path() const;
    bool IsDescendantOf(const GameObject& ancestor) const;

    // --- transform (world units, y up)
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 position) { localPosition_ = position; }
    Vec3 Position() const;
    void SetPosition(Vec3 position);
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 scale) { localScale_ = scale; }
    Vec3 WorldScale() const;

    // --- rectangle of a UI element: pivot (0..1 of the size) and size in world units
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 pivot) { pivot_ = pivot; }
    float Width() const { return width_; }
    float Height() const { return height_; }
    void SetSize(float width, float height) {
        width_ = width;
        height_ = height;
    }
    // The rectangle relative to the pivot: x is the left edge, y the bottom edge.
    Rect GetRect() const { return {-pivot_.x * width_, -pivot_.y * height_, width_, height_}; }
    // The rectangle in world units, with the world scale applied.
    Rect WorldRect() const;

    // --- components
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsBeingDestroyed()) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsBeingDestroyed()) {
                found.push_back(t);
            }
        }
        return found;
    }
    // On this object or the nearest ancestor that has one.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->Parent()) {
            if (auto* t = o->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    // On this object or a descendant, depth first in hierarchy order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Visit(includeInactive, [&](const GameObject& o) {
            if (!found) {
                found = o.GetComponent<T>();
            }
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        Visit(includeInactive, [&](const GameObject& o) {
            for (T* t : o.GetComponents<T>()) {
                found.push_back(t);
            }
            return true;
        });
        return found;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Depth-first pre-order walk of this object and its descendants; the visitor returns false
    // to stop. Inactive objects (and what lies under them) are skipped unless asked for.
    void Visit(bool includeInactive, const std::function<bool(const GameObject&)>& visitor) const;

    // --- templates
    // A template object keeps the builder that made its tree, so copies can be made from it.
    void SetBuilder(Builder builder) { builder_ = std::move(builder); }
    const Builder& GetBuilder() const { return builder_; }
    // A copy of this template, made by its builder, with its transform, rectangle and activity,
    // attached under `parent` (none: the top level of the active scene). The copy's components
    // wake once the whole copy is built. Throws std::logic_error when this is no template.
    GameObject& Instantiate(GameObject* parent) const;

    bool IsDestroyPending() const { return destroyPending_; }

    // --- what only the engine does to the tree; the key is the engine's to give
    class EngineKey {
        friend class Engine;
        EngineKey() = default;
    };
    // A new, empty child at the end of the children.
    GameObject& AddChild(std::string name, EngineKey);
    // Takes this object out of its parent; none when it has none.
    std::unique_ptr<GameObject> TakeFromParent(EngineKey);
    std::unique_ptr<Component> TakeComponent(const Component& component, EngineKey);
    // Marks it for destruction at the end of the frame; false when it already was.
    bool MarkDestroyPending(EngineKey);

private:
    friend class Scene;  // makes its hidden root

    void Attach(std::unique_ptr<Component> component);
    bool VisitImpl(bool includeInactive,
                   const std::function<bool(const GameObject&)>& visitor) const;

    std::string name_;
    bool activeSelf_ = true;
    bool isSceneRoot_ = false;
    bool destroyPending_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on scene roots only
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_{};
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
    Vec2 pivot_{0.5f, 0.5f};
    float width_ = 0.0f;
    float height_ = 0.0f;
    Builder builder_;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

// --- object operations of the running engine

// A new object under `parent`, or at the top level of the active scene.
GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
// A template: an inactive object whose tree `builder` makes; copies come from Instantiate.
GameObject& CreateTemplate(std::string name, GameObject* parent, GameObject::Builder builder);
// A copy of a template made by its builder, with the template's transform, rectangle and
// activity, attached under `parent` (none: the top level of the active scene).
GameObject& Instantiate(const GameObject& templateObject, GameObject* parent);
// Destroyed at the end of the frame.
void Destroy(GameObject& object);
void Destroy(Component& component);
// Keeps a top-level object alive across scene loads.
void DontDestroyOnLoad(GameObject& object);

}  // namespace engine
