#pragma once

#include <functional>
#include <limits>
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Engine;

// A behaviour attached to a game object. The engine calls the lifecycle hooks:
// Awake when created (or when its object first becomes active), OnEnable / OnDisable as it
// becomes active and enabled or stops being so, Start before its first frame, Update every
// frame with the elapsed seconds, OnDestroy when destroyed. Each call runs in the engine's guard.
class Component : public Object {
public:
    // SecondsUntilWork of a component that only input or another component sets going.
    static constexpr double NoWork = std::numeric_limits<double>::infinity();

    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }

    // Named apart from the game's own SetEnabled / IsEnabled (the audio players, LocalizedText),
    // which would otherwise hide these and switch the component off through a base reference.
    bool IsComponentEnabled() const { return enabled_; }
    void SetComponentEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // Its OnDestroy has begun: it is going, whatever handles still say.
    bool IsBeingDestroyed() const { return destroying_; }

    template <class T>
    T* GetComponent() const;

    // Routines end when this component is destroyed or its object becomes inactive.
    void StartCoroutine(Routine routine);
    void StopAllCoroutines();

    // Delayed calls by name.
    void Invoke(const std::string& name, float seconds, std::function<void()> call);
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float /*deltaSeconds*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // When Update next changes something by itself, in seconds from now: 0 while the component
    // animates (every frame changes it), the time to its next step when it waits for a moment
    // (a countdown's next second), NoWork when nothing but input or another component can set
    // it going. A host that waits while nothing moves asks the engine, which asks every active
    // component (Engine::SecondsUntilWork): a component whose Update changes what is shown at a
    // moment of its own must say so here, or that moment waits for the next input.
    virtual double SecondsUntilWork() const { return NoWork; }

private:
    friend class GameObject;
    friend class Engine;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    bool destroying_ = false;
};

}  // namespace engine
