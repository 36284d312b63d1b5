#include "engine/Engine.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "engine/Context.h"
#include "engine/ContextParts.h"
#include "engine/Log.h"
#include "engine/OwnedList.h"
#include "engine/Time.h"
#include "engine/Ui.h"

namespace engine {
namespace {
// The context this engine runs in: the current one, or a new one of its own when none is.
Context& JoinContext(std::unique_ptr<Context>& owned) {
    if (!Context::TryCurrent()) {
        owned = std::make_unique<Context>();
    }
    Context& context = Context::Current();
    if (context.Parts().engine) {
        throw std::logic_error(
            "An engine already runs in this context: one engine per engine::Context.");
    }
    return context;
}

std::string TypeName(const Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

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
            Engine::Guard(std::string(what) + " of " + TypeName(*c), [&] { call(*handler); });
        }
    }
}
}  // namespace

Engine::Engine()
    : context_(JoinContext(ownedContext_)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
    context_.Parts().engine = this;
    Time::Reset();
    Input::Reset();
}

Engine::~Engine() {
    if (Context::TryCurrent() != &context_) {
        // Its objects would read as gone and skip their last calls.
        std::fprintf(stderr, "engine::Engine ended while another context was current\n");
        std::abort();
    }
    for (auto& entry : routines_) {
        if (entry.handle) {
            entry.handle.destroy();
        }
    }
    routines_.clear();
    invokes_.clear();
    for (Scene* scene : {active_.get(), persistent_.get()}) {
        if (!scene) {
            continue;
        }
        std::vector<Handle<GameObject>> roots;
        for (const auto& child : scene->Root().Children()) {
            roots.emplace_back(child.get());
        }
        for (auto& root : roots) {
            if (GameObject* o = root.Get()) {
                DestroyNow(*o);
            }
        }
    }
    for (auto& entry : routines_) {
        if (entry.handle) {
            entry.handle.destroy();
        }
    }
    routines_.clear();
    active_.reset();
    persistent_.reset();
    context_.Parts().engine = nullptr;
}

Engine& Engine::Current() {
    const Context* context = Context::TryCurrent();
    if (!context || !context->Parts().engine) {
        throw std::logic_error("No engine is running.");
    }
    return *context->Parts().engine;
}

bool Engine::Exists() {
    const Context* context = Context::TryCurrent();
    return context && context->Parts().engine;
}

void Engine::Guard(const std::string& what, const std::function<void()>& callback) {
    try {
        callback();
    } catch (const std::exception& e) {
        Debug::Log("[Engine] " + what + " failed: " + e.what());
    } catch (...) {
        Debug::Log("[Engine] " + what + " failed: unknown error");
    }
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    builders_[name] = std::move(builder);
}

void Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        throw std::invalid_argument("Scene '" + name + "' is not registered.");
    }
    pendingScene_ = name;
}

void Engine::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        throw std::invalid_argument("Scene '" + name + "' is not registered.");
    }
    ReplaceScene(name);
}

int Engine::AddSceneChangedListener(SceneChangedHandler handler) {
    const int id = nextListenerId_++;
    sceneChanged_[id] = std::move(handler);
    return id;
}

void Engine::RemoveSceneChangedListener(int id) {
    sceneChanged_.erase(id);
}

void Engine::ReplaceScene(const std::string& name) {
    const std::string previous = active_ ? active_->Name() : std::string();
    if (active_) {
        std::vector<Handle<GameObject>> roots;
        for (const auto& child : active_->Root().Children()) {
            roots.emplace_back(child.get());
        }
        for (auto& root : roots) {
            if (GameObject* o = root.Get()) {
                DestroyNow(*o);
            }
        }
        active_.reset();
    }
    active_ = std::make_unique<Scene>(name);
    BeginBuild();
    try {
        builders_.at(name)(*active_);
    } catch (...) {
        EndBuild();
        throw;
    }
    EndBuild();
    const auto listeners = sceneChanged_;
    for (const auto& entry : listeners) {
        const SceneChangedHandler& listener = entry.second;
        Guard("scene change listener", [&] { listener(previous, name); });
    }
}

void Engine::ProcessSceneLoad() {
    if (pendingScene_.empty()) {
        return;
    }
    const std::string name = std::exchange(pendingScene_, {});
    Guard("loading scene " + name, [&] { ReplaceScene(name); });
}

// ---------------------------------------------------------------- objects

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    GameObject* target = parent;
    if (!target) {
        if (!active_) {
            throw std::logic_error("No scene is loaded.");
        }
        target = &active_->Root();
    }
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *object;
    ref.parent_ = target;
    target->children_.push_back(std::move(object));
    return ref;
}

GameObject& Engine::Instantiate(const GameObject& templateObject, GameObject* parent) {
    if (!templateObject.GetBuilder()) {
        throw std::logic_error("Object '" + templateObject.Name() + "' is not a template.");
    }
    const GameObject::Builder builder = templateObject.GetBuilder();
    BeginBuild();
    GameObject* made = nullptr;
    try {
        GameObject& copy = CreateObject(templateObject.Name(), parent);
        made = &copy;
        copy.localPosition_ = templateObject.localPosition_;
        copy.localScale_ = templateObject.localScale_;
        copy.pivot_ = templateObject.pivot_;
        copy.width_ = templateObject.width_;
        copy.height_ = templateObject.height_;
        copy.activeSelf_ = templateObject.activeSelf_;
        copy.builder_ = builder;
        builder(copy);
    } catch (...) {
        EndBuild();
        throw;
    }
    EndBuild();
    return *made;
}

void Engine::MarkForDestroy(GameObject& object) {
    if (object.destroyPending_) {
        return;
    }
    object.destroyPending_ = true;
    destroyObjects_.emplace_back(&object);
}

void Engine::MarkForDestroy(Component& component) {
    if (component.destroying_) {
        return;
    }
    destroyComponents_.emplace_back(&component);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject* top = &object;
    while (top->Parent()) {
        top = top->Parent();
    }
    GameObject* root = top->parent_;
    if (!root || root == &persistent_->Root()) {
        return;
    }
    std::unique_ptr<GameObject> owned = TakeOwned(root->children_, top);
    owned->parent_ = &persistent_->Root();
    persistent_->Root().children_.push_back(std::move(owned));
}

void Engine::DestroyNow(GameObject& object) {
    const Handle<GameObject> handle(&object);
    object.destroyPending_ = true;
    if (object.ActiveInHierarchy()) {
        Deactivate(object);
    }
    if (!handle) {
        return;
    }
    CallOnDestroy(object);
    if (!handle || !object.parent_) {
        return;
    }
    const std::unique_ptr<GameObject> doomed = TakeOwned(object.parent_->children_, &object);
}

void Engine::CallOnDestroy(GameObject& object) {
    for (auto& handle : SubtreeComponents(object, true)) {
        Component* c = handle.Get();
        if (!c || c->destroying_) {
            continue;
        }
        c->destroying_ = true;
        if (c->awoken_) {
            Guard("OnDestroy of " + TypeName(*c), [c] { c->OnDestroy(); });
        }
    }
}

void Engine::DestroyComponentNow(Component& component) {
    const Handle<Component> handle(&component);
    Disable(component);
    if (!handle || component.destroying_) {
        return;
    }
    component.destroying_ = true;
    if (component.awoken_) {
        Guard("OnDestroy of " + TypeName(component), [&component] { component.OnDestroy(); });
    }
    if (!handle) {
        return;
    }
    const std::unique_ptr<Component> doomed = TakeOwned(component.owner_->components_, &component);
}

void Engine::ProcessDestroys() {
    // Destruction may mark more objects; go on until nothing is left.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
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

// ---------------------------------------------------------------- lifecycle

void Engine::EndBuild() {
    if (--buildDepth_ > 0) {
        return;
    }
    auto pending = std::exchange(pendingAwake_, {});
    for (auto& handle : pending) {
        if (Component* c = handle.Get(); c && c->owner_->ActiveInHierarchy()) {
            AwakeAndEnable(*c);
        }
    }
}

void Engine::OnComponentAdded(Component& component) {
    if (buildDepth_ > 0) {
        pendingAwake_.emplace_back(&component);
    } else if (component.owner_->ActiveInHierarchy()) {
        AwakeAndEnable(component);
    }
}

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
        if (component.owner_->ActiveInHierarchy() && buildDepth_ == 0) {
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
        component.awoken_ = true;
        Guard("Awake of " + TypeName(component), [&component] { component.Awake(); });
    }
    if (handle && component.enabled_ && !component.enabledCalled_ && !component.destroying_ &&
        component.owner_->ActiveInHierarchy()) {
        component.enabledCalled_ = true;
        Guard("OnEnable of " + TypeName(component), [&component] { component.OnEnable(); });
    }
}

void Engine::Disable(Component& component) {
    if (!component.enabledCalled_) {
        return;
    }
    component.enabledCalled_ = false;
    StopRoutines(component);
    Guard("OnDisable of " + TypeName(component), [&component] { component.OnDisable(); });
}

void Engine::Activate(GameObject& object) {
    auto components = SubtreeComponents(object, false);
    if (buildDepth_ > 0) {
        pendingAwake_.insert(pendingAwake_.end(), components.begin(), components.end());
        return;
    }
    for (auto& handle : components) {
        if (Component* c = handle.Get(); c && c->owner_->ActiveInHierarchy()) {
            AwakeAndEnable(*c);
        }
    }
}

void Engine::Deactivate(GameObject& object) {
    // Disable skips the components that were not enabled.
    for (auto& handle : SubtreeComponents(object, true)) {
        if (Component* c = handle.Get()) {
            Disable(*c);
        }
    }
}

// ---------------------------------------------------------------- frames

void Engine::VisitObjects(bool includeInactive,
                          const std::function<bool(const GameObject&)>& visitor) const {
    for (const Scene* scene : {active_.get(), persistent_.get()}) {
        if (!scene) {
            continue;
        }
        for (const auto& child : scene->Root().Children()) {
            bool goOn = true;
            child->Visit(includeInactive, [&](const GameObject& o) {
                goOn = visitor(o);
                return goOn;
            });
            if (!goOn) {
                return;
            }
        }
    }
}

void Engine::CollectComponents(std::vector<Handle<Component>>& out) const {
    out.clear();
    VisitObjects(false, [&](const GameObject& o) {
        for (const auto& c : o.components_) {
            if (c->enabled_ && !c->destroying_) {
                out.emplace_back(c.get());
            }
        }
        return true;
    });
}

void Engine::Step(float deltaSeconds) {
    inFrame_ = true;
    Time::BeginFrame(deltaSeconds);
    RunStarts();
    DeliverInput();
    RunUpdates(deltaSeconds);
    RunRoutines();
    RunInvokes();
    ProcessDestroys();
    ProcessSceneLoad();
    ProcessDestroys();
    Input::EndFrame();
    inFrame_ = false;
}

void Engine::RunStarts() {
    CollectComponents(scratch_);
    const auto components = scratch_;
    for (const auto& handle : components) {
        Component* c = handle.Get();
        if (c && !c->started_ && c->awoken_ && c->IsActiveAndEnabled()) {
            c->started_ = true;
            Guard("Start of " + TypeName(*c), [c] { c->Start(); });
        }
    }
}

void Engine::RunUpdates(float deltaSeconds) {
    CollectComponents(scratch_);
    const auto components = scratch_;
    for (const auto& handle : components) {
        Component* c = handle.Get();
        if (c && c->started_ && c->IsActiveAndEnabled()) {
            try {
                c->Update(deltaSeconds);
            } catch (const std::exception& e) {
                Debug::Log("[Engine] Update of " + TypeName(*c) + " failed: " + e.what());
            } catch (...) {
                Debug::Log("[Engine] Update of " + TypeName(*c) + " failed: unknown error");
            }
        }
    }
}

GameObject* Engine::HitTest(Vec2 point) const {
    const GameObject* top = nullptr;
    VisitObjects(false, [&](const GameObject& o) {
        for (const auto& c : o.components_) {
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
        const PointerEventData data{input.position, input.pointerId};
        GameObject* hit = HitTest(input.position);
        if (input.phase == PointerPhase::Down) {
            Press press;
            press.hit = hit;
            press.clickTarget = HandlerObject<IPointerClickHandler>(hit);
            presses_[input.pointerId] = press;
            Execute<IPointerDownHandler>(hit, "OnPointerDown",
                                         [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
            continue;
        }
        const auto it = presses_.find(input.pointerId);
        if (it == presses_.end()) {
            continue;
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
}

// ---------------------------------------------------------------- routines and delayed calls

void WaitSeconds::await_suspend(Routine::Handle handle) const noexcept {
    handle.promise().resumeAtTime = Time::GameTime() + static_cast<double>(seconds);
    handle.promise().resumeAtFrame = Time::FrameCount() + 1;
}

void NextFrame::await_suspend(Routine::Handle handle) const noexcept {
    handle.promise().resumeAtTime = 0.0;
    handle.promise().resumeAtFrame = Time::FrameCount() + 1;
}

void Engine::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) {
        return;
    }
    routines_.push_back(RoutineEntry{Handle<Component>(&owner), handle});
    // The first step runs as part of this call, so its failure is the caller's, as with any call.
    if (std::exception_ptr error = ResumeRoutine(handle)) {
        std::rethrow_exception(error);
    }
}

std::exception_ptr Engine::ResumeRoutine(Routine::Handle handle) {
    // A routine may stop itself (or deactivate its object) while it runs; its frame must not be
    // destroyed under it, so stopping only marks it until it is suspended again.
    running_.push_back(handle);
    handle.resume();
    running_.pop_back();
    std::exception_ptr error = std::exchange(handle.promise().error, nullptr);
    for (auto& entry : routines_) {
        if (entry.handle == handle && (entry.stopRequested || handle.done())) {
            handle.destroy();
            entry.handle = {};
        }
    }
    return error;
}

void Engine::StopRoutines(const Component& owner) {
    for (auto& entry : routines_) {
        if (!entry.handle || entry.owner.Get() != &owner) {
            continue;
        }
        if (std::find(running_.begin(), running_.end(), entry.handle) != running_.end()) {
            entry.stopRequested = true;
        } else {
            entry.handle.destroy();
            entry.handle = {};
        }
    }
}

void Engine::RunRoutines() {
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!routines_[i].handle) {
            continue;
        }
        Component* owner = routines_[i].owner.Get();
        if (!owner || owner->destroying_ || !owner->owner_->ActiveInHierarchy()) {
            routines_[i].handle.destroy();
            routines_[i].handle = {};
            continue;
        }
        const auto& promise = routines_[i].handle.promise();
        if (Time::FrameCount() < promise.resumeAtFrame || Time::GameTime() < promise.resumeAtTime) {
            continue;
        }
        // Destruction waits for the end of the frame, so the owner outlives this step.
        if (std::exception_ptr error = ResumeRoutine(routines_[i].handle)) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Debug::Log("[Engine] routine of " + TypeName(*owner) + " failed: " + e.what());
            } catch (...) {
                Debug::Log("[Engine] routine of " + TypeName(*owner) + " failed: unknown error");
            }
        }
    }
    std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });
}

void Engine::AddInvoke(Component& owner, const std::string& name, float seconds,
                       std::function<void()> call) {
    invokes_.push_back(InvokeEntry{Handle<Component>(&owner), name,
                                   Time::GameTime() + static_cast<double>(seconds),
                                   std::move(call)});
}

void Engine::CancelInvoke(const Component& owner, const std::string& name) {
    for (auto& entry : invokes_) {
        if (entry.owner.Get() == &owner && entry.name == name) {
            entry.call = nullptr;
        }
    }
}

bool Engine::IsInvoking(const Component& owner, const std::string& name) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& e) {
        return e.call && e.owner.Get() == &owner && e.name == name;
    });
}

void Engine::RunInvokes() {
    const std::size_t count = invokes_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!invokes_[i].call) {
            continue;
        }
        Component* owner = invokes_[i].owner.Get();
        if (!owner || owner->destroying_) {
            invokes_[i].call = nullptr;
            continue;
        }
        if (!owner->owner_->ActiveInHierarchy() || Time::GameTime() < invokes_[i].dueTime) {
            continue;
        }
        auto call = std::exchange(invokes_[i].call, nullptr);
        const std::string name = invokes_[i].name;
        Guard("Invoke " + name + " of " + TypeName(*owner), call);
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return !e.call; });
}

}  // namespace engine
