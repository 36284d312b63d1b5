// The frame loop and pointer dispatch: starts, input, updates, routines and delayed calls, then
// the end of the frame (destruction and a requested scene load).
#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Ui.h"

namespace engine {
namespace {
// The object itself or its nearest ancestor with an active handler of kind H.
template <class H>
GameObject* HandlerObject(GameObject* object) {
    for (GameObject* o = object; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) {
                return o;
            }
        }
    }
    return nullptr;
}

// Calls the active handlers of kind H on the object that handles the event for `object`, each
// in its own guard; one that a handler before it disabled or destroyed is skipped.
template <class H, class Call>
void Execute(GameObject* object, const char* what, Call call) {
    GameObject* target = HandlerObject<H>(object);
    if (!target) {
        return;
    }
    std::vector<Handle<Component>> handlers;
    for (const auto& c : target->Components()) {
        if (dynamic_cast<H*>(c.get())) {
            handlers.emplace_back(c.get());
        }
    }
    for (auto& handle : handlers) {
        Component* c = handle.Get();
        auto* handler = dynamic_cast<H*>(c);
        if (handler && c->IsActiveAndEnabled()) {
            Guarded(what, c, [&] { call(*handler); });
        }
    }
}
}  // namespace

void Engine::Step(float deltaSeconds) {
    inFrame_ = true;
    Time::BeginFrame(deltaSeconds);
    RunStarts();
    DeliverInput();
    DeliverKeys();
    RunUpdates(deltaSeconds);
    scheduler_.RunRoutines();
    scheduler_.RunInvokes();
    ProcessDestroys();
    ProcessSceneLoad();
    ProcessDestroys();
    // What this frame made (a loaded scene, an opened dialog) starts before the frame is drawn,
    // so the first picture of it is its started self, not its template.
    RunStarts();
    ProcessDestroys();
    Input::EndFrame();
    inFrame_ = false;
}

double Engine::SecondsUntilWork() const {
    if (!pendingScene_.empty() || !destroyObjects_.empty() || !destroyComponents_.empty() ||
        !pendingAwake_.empty() || Input::Pending()) {
        return 0.0;
    }
    double due = scheduler_.SecondsUntilDue();
    VisitObjects(false, [&](const GameObject& o) {
        for (const auto& c : o.Components()) {
            if (!c->enabled_ || c->destroying_) {
                continue;
            }
            if (!c->started_) {
                // It starts at the next frame.
                due = c->awoken_ ? 0.0 : due;
                continue;
            }
            due = std::min(due, std::max(0.0, c->SecondsUntilWork()));
        }
        return due > 0.0;
    });
    return due;
}

void Engine::CollectComponents(std::vector<Handle<Component>>& out) const {
    out.clear();
    VisitObjects(false, [&](const GameObject& o) {
        for (const auto& c : o.Components()) {
            if (c->enabled_ && !c->destroying_) {
                out.emplace_back(c.get());
            }
        }
        return true;
    });
}

void Engine::RunStarts() {
    CollectComponents(scratch_);
    const auto components = scratch_;
    for (const auto& handle : components) {
        Component* c = handle.Get();
        if (c && !c->started_ && c->awoken_ && c->IsActiveAndEnabled()) {
            c->started_ = true;
            Guarded("Start", c, [c] { c->Start(); });
        }
    }
}

void Engine::RunUpdates(float deltaSeconds) {
    CollectComponents(scratch_);
    const auto components = scratch_;
    for (const auto& handle : components) {
        Component* c = handle.Get();
        if (c && c->started_ && c->IsActiveAndEnabled()) {
            Guarded("Update", c, [c, deltaSeconds] { c->Update(deltaSeconds); });
        }
    }
}

GameObject* Engine::HitTest(Vec2 point) const {
    const GameObject* top = nullptr;
    VisitObjects(false, [&](const GameObject& o) {
        for (const auto& c : o.Components()) {
            const auto* graphic = dynamic_cast<const Graphic*>(c.get());
            if (graphic && graphic->RaycastTarget() && graphic->IsActiveAndEnabled() &&
                graphic->HitTest(point)) {
                top = &o;
                break;
            }
        }
        return true;
    });
    return const_cast<GameObject*>(top);
}

void Engine::DeliverInput() {
    for (const PointerInput& input : Input::TakePointerEvents()) {
        DeliverPointer(input);
    }
}

void Engine::DeliverPointer(const PointerInput& input) {
    const PointerEventData data{input.position, input.pointerId};
    GameObject* hit = HitTest(input.position);
    if (input.phase == PointerPhase::Down) {
        Press press;
        press.hit = hit;
        press.clickTarget = HandlerObject<IPointerClickHandler>(hit);
        presses_[input.pointerId] = press;
        Execute<IPointerDownHandler>(hit, "OnPointerDown",
                                     [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        return;
    }
    const auto it = presses_.find(input.pointerId);
    if (it == presses_.end()) {
        return;
    }
    const Press press = it->second;
    presses_.erase(it);
    if (GameObject* pressed = press.hit.Get()) {
        Execute<IPointerUpHandler>(pressed, "OnPointerUp",
                                   [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    }
    GameObject* clickTarget = press.clickTarget.Get();
    if (clickTarget &&
        HandlerObject<IPointerClickHandler>(HitTest(input.position)) == clickTarget) {
        Execute<IPointerClickHandler>(clickTarget, "OnPointerClick",
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
}

bool Engine::TapAt(Vec2 point) {
    if (!HitTest(point)) {
        return false;
    }
    DeliverPointer(PointerInput{PointerPhase::Down, point, KeyboardPointerId});
    DeliverPointer(PointerInput{PointerPhase::Up, point, KeyboardPointerId});
    return true;
}

void Engine::DeliverKeys() {
    const std::vector<KeyEvent> keys = Input::KeyEvents();
    if (keys.empty()) {
        return;
    }
    std::vector<Handle<Component>> handlers;
    for (const KeyEvent& key : keys) {
        // Looked up again for each key: the one before may have opened or closed a view.
        handlers.clear();
        VisitObjects(false, [&](const GameObject& o) {
            for (const auto& c : o.Components()) {
                if (dynamic_cast<IKeyHandler*>(c.get())) {
                    handlers.emplace_back(c.get());
                }
            }
            return true;
        });
        for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
            Component* c = it->Get();
            auto* handler = dynamic_cast<IKeyHandler*>(c);
            if (!handler || !c->IsActiveAndEnabled()) {
                continue;
            }
            // A handler that failed has taken the key: it may have acted on it already.
            bool taken = true;
            Guarded("OnKey", c, [&] { taken = handler->OnKey(key); });
            if (taken) {
                break;
            }
        }
    }
}

}  // namespace engine
