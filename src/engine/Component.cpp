/*
 * Passes a component's enabling, routines and delayed calls on to the current Engine, with the
 * component itself as their owner; nothing is scheduled here. SetComponentEnabled works without an
 * engine, while the routine and Invoke calls go straight to Engine::Current().
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

void Component::SetComponentEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    // Stored before the engine is told, so IsActiveAndEnabled already gives the new answer inside
    // OnComponentEnabledChanged.
    enabled_ = enabled;
    if (Engine::Exists()) {
        Engine::Current().OnComponentEnabledChanged(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroying_ && owner_->ActiveInHierarchy();
}

void Component::StartCoroutine(Routine routine) {
    Engine::Current().StartRoutine(*this, std::move(routine));
}

void Component::StopAllCoroutines() {
    Engine::Current().StopRoutines(*this);
}

void Component::Invoke(const std::string& name, float seconds, std::function<void()> call) {
    Engine::Current().AddInvoke(*this, name, seconds, std::move(call));
}

void Component::CancelInvoke(const std::string& name) {
    Engine::Current().CancelInvoke(*this, name);
}

bool Component::IsInvoking(const std::string& name) const {
    return Engine::Current().IsInvoking(*this, name);
}

}  // namespace engine
