// Object creation and destruction: objects and components marked for destruction go at the end
// of the frame, with their last lifecycle calls first.
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/Engine.h"

namespace engine {

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    GameObject* target = parent;
    if (!target) {
        // Without a parent the object goes under the active scene's root, so a scene must be
        // loaded or being built.
        if (!active_) {
            throw std::logic_error("No scene is loaded.");
        }
        target = &active_->Root();
    }
    return target->AddChild(std::move(name), {});
}

GameObject& Engine::Instantiate(const GameObject& templateObject, GameObject* parent) {
    return templateObject.Instantiate(parent);
}

void Engine::MarkForDestroy(GameObject& object) {
    if (object.MarkDestroyPending({})) {
        destroyObjects_.emplace_back(&object);
    }
}

void Engine::MarkForDestroy(Component& component) {
    // Marking does not set destroying_, so a component marked twice is queued twice; the second
    // entry finds an empty handle in ProcessDestroys.
    if (!component.destroying_) {
        destroyComponents_.emplace_back(&component);
    }
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject* top = &object;
    // Climbs to the top of the tree, so passing a nested child keeps its whole tree, not just the
    // child.
    while (top->Parent()) {
        top = top->Parent();
    }
    const Scene* scene = top->GetScene();
    if (!scene || scene == persistent_.get()) {
        return;
    }
    top->SetParent(&persistent_->Root(), false);
}

void Engine::DestroyRoots(Scene& scene) {
    // DestroyNow takes each root out of the child list, so the walk goes over handles; a root that
    // an earlier one's callbacks destroyed is skipped.
    std::vector<Handle<GameObject>> roots;
    for (const auto& child : scene.Root().Children()) {
        roots.emplace_back(child.get());
    }
    for (auto& root : roots) {
        if (GameObject* o = root.Get()) {
            DestroyNow(*o);
        }
    }
}

// Runs OnDisable, then OnDestroy, over the whole subtree while it still hangs in the scene, and
// removes it last. Either round of callbacks may destroy the object itself, hence the handle
// checks after each.
void Engine::DestroyNow(GameObject& object) {
    const Handle<GameObject> handle(&object);
    object.MarkDestroyPending({});
    if (object.ActiveInHierarchy()) {
        Deactivate(object);
    }
    if (!handle) {
        return;
    }
    CallOnDestroy(object);
    if (handle) {
        // Ownership passes to this local, which frees the object and its subtree at the end of the
        // block.
        const std::unique_ptr<GameObject> doomed = object.TakeFromParent({});
    }
}

void Engine::DestroyComponentNow(Component& component) {
    const Handle<Component> handle(&component);
    Disable(component);
    // OnDisable may have removed the component or begun its destruction through its object; going
    // on would call OnDestroy twice or touch freed memory.
    if (!handle || component.destroying_) {
        return;
    }
    component.destroying_ = true;
    if (component.awoken_) {
        Guarded("OnDestroy", &component, [&component] { component.OnDestroy(); });
    }
    if (handle) {
        const std::unique_ptr<Component> doomed =
            component.gameObject().TakeComponent(component, {});
    }
}

void Engine::ProcessDestroys() {
    // Destruction may mark more objects; go on until nothing is left.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // Both lists are swapped out before their walk, so marks made by callbacks land in new
        // lists and are handled in the next pass. Components go before objects, so one marked
        // along with its object is already gone when the object's subtree is walked. The loop ends
        // only once callbacks stop marking.
        auto components = std::exchange(destroyComponents_, {});
        for (auto& handle : components) {
            if (Component* c = handle.Get()) {
                DestroyComponentNow(*c);
            }
        }
        auto objects = std::exchange(destroyObjects_, {});
        for (auto& handle : objects) {
            if (GameObject* o = handle.Get()) {
                DestroyNow(*o);
            }
        }
    }
}

}  // namespace engine
