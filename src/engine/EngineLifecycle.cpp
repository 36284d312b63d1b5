// Lifecycle calls: Awake and OnEnable as components and objects become active (once a build
// scope has ended), OnDisable as they stop being so, OnDestroy as they go.
#include <vector>

#include "engine/Engine.h"

namespace engine {
namespace {
// Handles to the components of an object and its descendants, so that lifecycle calls which
// change the hierarchy cannot break the walk over them.
std::vector<Handle<Component>> SubtreeComponents(const GameObject& object, bool includeInactive) {
    std::vector<Handle<Component>> components;
    object.Visit(includeInactive, [&](const GameObject& o) {
        for (const auto& c : o.Components()) {
            components.emplace_back(c.get());
        }
        return true;
    });
    return components;
}
}  // namespace

// Runs as a BuildScope ends. Inner scopes only lower the depth; the outermost one wakes what was
// queued.
void Engine::EndBuild() {
    if (--buildDepth_ > 0) {
        return;
    }
    // The queue is emptied before the walk because Awake may build more: a nested scope then fills
    // and drains a fresh queue, and this loop's vector stays untouched.
    auto pending = std::exchange(pendingAwake_, {});
    for (auto& handle : pending) {
        // Components on inactive objects are dropped from the queue here; Activate finds them
        // again when their object becomes active.
        if (Component* c = handle.Get(); c && c->gameObject().ActiveInHierarchy()) {
            AwakeAndEnable(*c);
        }
    }
}

void Engine::OnComponentAdded(Component& component) {
    if (buildDepth_ > 0) {
        pendingAwake_.emplace_back(&component);
    } else if (component.gameObject().ActiveInHierarchy()) {
        AwakeAndEnable(component);
    }
}

// The caller passes the activity from before its change. Comparing activity in the hierarchy means
// that switching an object under an inactive parent calls nothing.
void Engine::OnActivityChanged(GameObject& object, bool wasActive) {
    const bool now = object.ActiveInHierarchy();
    if (wasActive == now) {
        return;
    }
    if (now) {
        Activate(object);
    } else {
        Deactivate(object);
    }
}

void Engine::OnComponentEnabledChanged(Component& component) {
    if (component.enabled_) {
        if (component.gameObject().ActiveInHierarchy() && buildDepth_ == 0) {
            AwakeAndEnable(component);
        }
    } else {
        Disable(component);
    }
}

void Engine::AwakeAndEnable(Component& component) {
    const Handle<Component> handle(&component);
    if (component.destroying_) {
        return;
    }
    if (!component.awoken_) {
        // Set before the call, so that an Awake which leads back here, say by switching its own
        // component off and on, is not run twice. A disabled component is awoken too; only
        // OnEnable waits for enabled_.
        component.awoken_ = true;
        Guarded("Awake", &component, [&component] { component.Awake(); });
    }
    // Awake may have destroyed, disabled or already enabled the component, so everything is
    // checked again, the handle first because the members of a destroyed component must not be
    // read.
    if (handle && component.enabled_ && !component.enabledCalled_ && !component.destroying_ &&
        component.gameObject().ActiveInHierarchy()) {
        component.enabledCalled_ = true;
        Guarded("OnEnable", &component, [&component] { component.OnEnable(); });
    }
}

void Engine::Disable(Component& component) {
    if (!component.enabledCalled_) {
        return;
    }
    // Cleared before OnDisable runs, so a nested call returns early and each OnEnable is matched
    // by one OnDisable at most.
    component.enabledCalled_ = false;
    StopRoutines(component);
    Guarded("OnDisable", &component, [&component] { component.OnDisable(); });
}

void Engine::Activate(GameObject& object) {
    auto components = SubtreeComponents(object, false);
    if (buildDepth_ > 0) {
        // A component may already be queued by OnComponentAdded; the second entry does no harm, as
        // awoken_ and enabledCalled_ stop repeated calls.
        pendingAwake_.insert(pendingAwake_.end(), components.begin(), components.end());
        return;
    }
    for (auto& handle : components) {
        if (Component* c = handle.Get(); c && c->gameObject().ActiveInHierarchy()) {
            AwakeAndEnable(*c);
        }
    }
}

// Walks inactive objects too: when called from OnActivityChanged the object is already inactive,
// and a walk over active ones would miss it.
void Engine::Deactivate(GameObject& object) {
    // Disable skips the components that were not enabled.
    for (auto& handle : SubtreeComponents(object, true)) {
        if (Component* c = handle.Get()) {
            Disable(*c);
        }
    }
}

void Engine::CallOnDestroy(GameObject& object) {
    for (auto& handle : SubtreeComponents(object, true)) {
        Component* c = handle.Get();
        if (!c || c->destroying_) {
            continue;
        }
        // Set even when OnDestroy is not due: it keeps OnDestroy from running twice and stops
        // AwakeAndEnable from waking the component later.
        c->destroying_ = true;
        if (c->awoken_) {
            Guarded("OnDestroy", c, [c] { c->OnDestroy(); });
        }
    }
}

}  // namespace engine
