/*
 * Keeps a tree of objects in which each one owns its children and components, while parent_ is a
 * plain pointer back up. World position, world scale and effective activity are worked out by
 * climbing parent_ on request, so moving or reparenting an object leaves no stored result to
 * refresh. Loops over parent_ pass through a scene's hidden root, whereas Parent() stops below it.
 * Changes of activity, parent and components are reported to the Engine if one exists. The free
 * functions at the end forward to the current Engine or to the object itself.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/Engine.h"
#include "engine/OwnedList.h"
#include "engine/Scene.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

// Without these explicit clears the members would go in reverse order of declaration, components_
// before children_.
GameObject::~GameObject() {
    // Children first, then components: a component may still look at its children while it goes.
    children_.clear();
    components_.clear();
}

// One inactive ancestor is enough to make the result false, whatever this object's own flag says.
bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    // Taken before the flag changes, since the engine is told the earlier effective state. Under
    // an inactive parent it is false both before and after.
    const bool was = ActiveInHierarchy();
    activeSelf_ = active;
    if (Engine::Exists()) {
        Engine::Current().OnActivityChanged(*this, was);
    }
}

GameObject* GameObject::Parent() const {
    return parent_ && !parent_->isSceneRoot_ ? parent_ : nullptr;
}

// Climbs to the topmost object. A detached tree has no scene root at its top and so gives null.
Scene* GameObject::GetScene() const {
    const GameObject* o = this;
    while (o->parent_) {
        o = o->parent_;
    }
    return o->isSceneRoot_ ? o->scene_ : nullptr;
}

// The checks come before the first change, so a refused move leaves the tree as it was.
void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
    GameObject* target = parent;
    if (!target) {
        Scene* active = Engine::Current().ActiveScene();
        if (!active) {
            throw std::logic_error("Object '" + name_ +
                                   "' cannot move to the top level: no scene is loaded.");
        }
        target = &active->Root();
    }
    // Also reached with no parent given when the object is already at the top level of the active
    // scene; its place among its siblings then stays.
    if (target == parent_) {
        return;
    }
    // Starts at the target itself, so passing this object as its own parent is caught too. A cycle
    // would leave the loops over parent_ without an end.
    for (const GameObject* o = target; o; o = o->parent_) {
        if (o == this) {
            throw std::logic_error("An object cannot become a child of itself or its descendants.");
        }
    }
    // The move takes ownership out of the parent's list, so an object without a parent has nothing
    // to be taken from.
    if (!parent_) {
        throw std::logic_error("Object '" + name_ + "' is not in a scene.");
    }
    // Both values depend on the old ancestors and must be read before parent_ changes.
    const Vec3 world = Position();
    const bool was = ActiveInHierarchy();
    target->children_.push_back(TakeOwned(parent_->children_, this));
    parent_ = target;
    // Only the position is kept; the local scale stays, so the world scale may change. With world
    // x 10 and a new parent at x 4 with scale 2, local x becomes 3.
    if (keepWorldPosition) {
        SetPosition(world);
    }
    if (Engine::Exists()) {
        Engine::Current().OnActivityChanged(*this, was);
    }
}

std::size_t GameObject::SiblingIndex() const {
    if (!parent_) {
        return 0;
    }
    const auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return i;
        }
    }
    return 0;
}

// The index is the final place, counted after removal, and is capped at the last one. In A, B, C,
// D, moving A to 2 leaves B, C, D and then gives B, C, A, D.
void GameObject::SetSiblingIndex(std::size_t index) {
    if (!parent_) {
        return;
    }
    auto& siblings = parent_->children_;
    const std::size_t from = SiblingIndex();
    const std::size_t to = std::min(index, siblings.size() - 1);
    if (from == to) {
        return;
    }
    // Moved out first because erasing a slot that still owned the object would destroy it.
    std::unique_ptr<GameObject> self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(to), std::move(self));
}

void GameObject::SetAsLastSibling() {
    if (parent_) {
        SetSiblingIndex(parent_->children_.size() - 1);
    }
}

void GameObject::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Takes one name per level and the first child that matches, inactive ones included. It does not
// go back: if two children are called "panel" and only the second holds "okButton",
// "panel/okButton" gives null.
GameObject* GameObject::Find(const std::string& path) const {
    const GameObject* current = this;
    std::size_t start = 0;
    while (current && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        for (const auto& child : current->children_) {
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        }
        current = next;
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return const_cast<GameObject*>(current == this ? nullptr : current);
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (const GameObject* o = Parent(); o; o = o->Parent()) {
        path = o->name_ + "/" + path;
    }
    return path;
}

// The search starts at the parent, so an object is not its own descendant.
bool GameObject::IsDescendantOf(const GameObject& ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_) {
        if (o == &ancestor) {
            return true;
        }
    }
    return false;
}

// Scales the local offset by the parent's world scale and adds it to the parent's world position,
// recursively. With the parent at x 10 and scale 2, local x 3 gives 16. The object's own scale
// plays no part.
Vec3 GameObject::Position() const {
    if (!parent_) {
        return localPosition_;
    }
    const Vec3 pw = parent_->Position();
    const Vec3 ps = parent_->WorldScale();
    return {pw.x + ps.x * localPosition_.x, pw.y + ps.y * localPosition_.y,
            pw.z + ps.z * localPosition_.z};
}

void GameObject::SetPosition(Vec3 position) {
    if (!parent_) {
        localPosition_ = position;
        return;
    }
    const Vec3 pw = parent_->Position();
    const Vec3 ps = parent_->WorldScale();
    auto local = [](float world, float origin, float scale) {
        // On an axis with zero scale every finite local value lands on the parent's origin, so 0
        // is stored instead of dividing by zero.
        return scale != 0.0f ? (world - origin) / scale : 0.0f;
    };
    localPosition_ = {local(position.x, pw.x, ps.x), local(position.y, pw.y, ps.y),
                      local(position.z, pw.z, ps.z)};
}

Vec3 GameObject::WorldScale() const {
    Vec3 scale = localScale_;
    for (const GameObject* o = parent_; o; o = o->parent_) {
        scale = {scale.x * o->localScale_.x, scale.y * o->localScale_.y,
                 scale.z * o->localScale_.z};
    }
    return scale;
}

Rect GameObject::WorldRect() const {
    const Vec3 p = Position();
    const Vec3 s = WorldScale();
    // The absolute scale keeps the size from turning negative on a mirrored object. Width 4 at
    // scale -2 gives 8, and with pivot 0.5 at x 10 the left edge is 6.
    const float w = width_ * std::abs(s.x);
    const float h = height_ * std::abs(s.y);
    return {p.x - pivot_.x * w, p.y - pivot_.y * h, w, h};
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    // The owner is set before the engine hears of the component, because Component::GetComponent
    // goes through it.
    ref.owner_ = this;
    components_.push_back(std::move(component));
    if (Engine::Exists()) {
        Engine::Current().OnComponentAdded(ref);
    }
}

void GameObject::Visit(bool includeInactive,
                       const std::function<bool(const GameObject&)>& visitor) const {
    VisitImpl(includeInactive, visitor);
}

// False means the visitor asked to stop and is passed up through every level; a skipped inactive
// branch returns true so that its siblings are still visited. The visitor must not add or remove
// children of an object being walked, as that would invalidate the loop.
bool GameObject::VisitImpl(bool includeInactive,
                           const std::function<bool(const GameObject&)>& visitor) const {
    if (!includeInactive && !activeSelf_) {
        return true;
    }
    if (!visitor(*this)) {
        return false;
    }
    for (const auto& child : children_) {
        if (!child->VisitImpl(includeInactive, visitor)) {
            return false;
        }
    }
    return true;
}

GameObject& GameObject::Instantiate(GameObject* parent) const {
    if (!builder_) {
        throw std::logic_error("Object '" + name_ + "' is not a template.");
    }
    Engine& engine = Engine::Current();
    // A copy of the builder: it may outlive this template, which the builder itself may destroy.
    const Builder builder = builder_;
    // Lives until the return, so it spans both the creation of the copy and the builder's run.
    const Engine::BuildScope building(engine);
    GameObject& copy = engine.CreateObject(name_, parent);
    copy.localPosition_ = localPosition_;
    copy.localScale_ = localScale_;
    copy.pivot_ = pivot_;
    copy.width_ = width_;
    copy.height_ = height_;
    // Written directly rather than through SetActive, so no activity change is reported here.
    copy.activeSelf_ = activeSelf_;
    // The copy gets the builder as well and can serve as a template itself. Everything needed from
    // this object has been read by the time the builder runs.
    copy.builder_ = builder;
    builder(copy);
    return copy;
}

GameObject& GameObject::AddChild(std::string name, EngineKey) {
    auto child = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *child;
    ref.parent_ = this;
    children_.push_back(std::move(child));
    return ref;
}

// Ownership passes to the caller; dropping the result destroys the object with its subtree.
// parent_ is cleared only after its list has been used.
std::unique_ptr<GameObject> GameObject::TakeFromParent(EngineKey) {
    if (!parent_) {
        return nullptr;
    }
    std::unique_ptr<GameObject> self = TakeOwned(parent_->children_, this);
    parent_ = nullptr;
    return self;
}

std::unique_ptr<Component> GameObject::TakeComponent(const Component& component, EngineKey) {
    return TakeOwned(components_, &component);
}

bool GameObject::MarkDestroyPending(EngineKey) {
    // The exchange returns the old flag, so the first call gives true and later ones false.
    return !std::exchange(destroyPending_, true);
}

GameObject& CreateObject(std::string name, GameObject* parent) {
    return Engine::Current().CreateObject(std::move(name), parent);
}

GameObject& CreateTemplate(std::string name, GameObject* parent, GameObject::Builder builder) {
    GameObject& object = Engine::Current().CreateObject(std::move(name), parent);
    // Switched off before the builder runs, so whatever the builder adds goes under an inactive
    // object.
    object.SetActive(false);
    object.SetBuilder(std::move(builder));
    // Called through the stored copy because the parameter has been moved from.
    object.GetBuilder()(object);
    return object;
}

GameObject& Instantiate(const GameObject& templateObject, GameObject* parent) {
    return templateObject.Instantiate(parent);
}

void Destroy(GameObject& object) {
    Engine::Current().MarkForDestroy(object);
}

void Destroy(Component& component) {
    Engine::Current().MarkForDestroy(component);
}

void DontDestroyOnLoad(GameObject& object) {
    Engine::Current().DontDestroyOnLoad(object);
}

}  // namespace engine
