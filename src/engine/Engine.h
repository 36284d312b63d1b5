#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Guard.h"
#include "engine/Input.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace engine {

class Context;

// The running engine: scenes, the frame loop, lifecycle calls, pointer dispatch, end-of-frame
// destruction, and the scheduler of routines and delayed calls. It runs in the current
// engine::Context (or in a new one of its own when none is current), one engine per context;
// making a second one in the same context throws. The game binary and the test harness create
// it and drive its frames. Its work is spread over one file per job: EngineScenes.cpp,
// EngineObjects.cpp, EngineLifecycle.cpp, EngineFrame.cpp, and Scheduler.cpp.
class Engine {
public:
    using SceneBuilder = std::function<void(Scene& scene)>;
    using SceneChangedHandler =
        std::function<void(const std::string& previous, const std::string& current)>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool Exists();

    // Runs a callback of the engine: an exception ends this callback only and is logged as one
    // line (see Guarded).
    template <class Callback>
    static void Guard(std::string_view what, Callback&& callback) {
        Guarded(what, nullptr, std::forward<Callback>(callback));
    }

    // --- scenes (EngineScenes.cpp)
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return builders_.count(name) != 0; }
    // Replaces the active scene at the end of the current frame (the last request wins).
    void LoadScene(const std::string& name);
    // Replaces the active scene now; for start-up and tests, outside a frame.
    void LoadSceneNow(const std::string& name);
    Scene* ActiveScene() const { return active_.get(); }
    // Holds objects kept across scene loads.
    Scene& PersistentScene() const { return *persistent_; }
    int AddSceneChangedListener(SceneChangedHandler handler);
    void RemoveSceneChangedListener(int id);

    // --- frames (EngineFrame.cpp)
    // One frame: start pending components, deliver input, update, resume routines and
    // delayed calls, then destroy what was marked, load a requested scene and start what the
    // frame made, so that the frame is drawn with it started.
    void Step(float deltaSeconds);
    bool InFrame() const { return inFrame_; }
    // Between frames: how long the loaded scenes can go without a frame, in seconds from now.
    // 0 while anything animates or waits for the next frame (a move, a count, input not yet
    // delivered, a scene to load, components to start); else the time to the earliest routine,
    // delayed call or component's moment (Component::SecondsUntilWork); infinity when only
    // input can change anything. A host that waits this long (or for input, whichever comes
    // first) misses nothing it would have shown; it still goes on frame by frame while the
    // frames it shows change, which covers a view that animates without saying so.
    double SecondsUntilWork() const;

    // --- queries over the loaded scenes (the active scene, then the persistent one)
    // Visits every object in drawing order; inactive ones and their subtrees are skipped
    // unless asked for.
    void VisitObjects(bool includeInactive,
                      const std::function<bool(const GameObject&)>& visitor) const;
    template <class T>
    T* FindObjectOfType() const {
        T* found = nullptr;
        VisitObjects(false, [&](const GameObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        VisitObjects(false, [&](const GameObject& o) {
            for (T* t : o.GetComponents<T>()) {
                found.push_back(t);
            }
            return true;
        });
        return found;
    }
    // The topmost active object whose view catches the point, or none.
    GameObject* HitTest(Vec2 point) const;
    // A tap at a world point now, as a finger's (pressed and released on the spot): what
    // covers the point takes it. For keys that stand for taps. False when nothing took it.
    bool TapAt(Vec2 point);
    // The pointer id of TapAt's taps.
    static constexpr int KeyboardPointerId = -1;

    // --- used by the object operations (GameObject.h); EngineObjects.cpp
    GameObject& CreateObject(std::string name, GameObject* parent);
    GameObject& Instantiate(const GameObject& templateObject, GameObject* parent);
    void MarkForDestroy(GameObject& object);
    void MarkForDestroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);
    // Components added while a scope lives (a scene or a template copy being built) wake once
    // the outermost scope ends, so that they can find the objects built after them.
    class BuildScope {
    public:
        explicit BuildScope(Engine& engine) : engine_(engine) { ++engine_.buildDepth_; }
        ~BuildScope() { engine_.EndBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& engine_;
    };

    // --- routines and delayed calls (Scheduler.cpp)
    void StartRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);
    void AddInvoke(Component& owner, const std::string& name, float seconds,
                   std::function<void()> call);
    void CancelInvoke(const Component& owner, const std::string& name);
    bool IsInvoking(const Component& owner, const std::string& name) const;

    // --- lifecycle bookkeeping when objects or components change activity; EngineLifecycle.cpp
    void OnComponentAdded(Component& component);
    void OnActivityChanged(GameObject& object, bool wasActive);
    void OnComponentEnabledChanged(Component& component);

private:
    // lifecycle
    void EndBuild();
    void Activate(GameObject& object);    // Awake / OnEnable down a subtree that became active
    void Deactivate(GameObject& object);  // OnDisable down a subtree that became inactive
    void AwakeAndEnable(Component& component);
    void Disable(Component& component);
    void CallOnDestroy(GameObject& object);
    // objects
    void DestroyNow(GameObject& object);  // lifecycle calls, then removal from its parent
    void DestroyComponentNow(Component& component);
    void DestroyRoots(Scene& scene);
    void ProcessDestroys();
    // frames
    void RunStarts();
    void DeliverInput();
    void DeliverPointer(const PointerInput& input);
    void DeliverKeys();
    void RunUpdates(float deltaSeconds);
    void CollectComponents(std::vector<Handle<Component>>& out) const;
    // scenes
    void ProcessSceneLoad();
    void ReplaceScene(const std::string& name);

    std::unique_ptr<Context> ownedContext_;  // first: it goes last
    Context& context_;
    std::map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::string pendingScene_;
    std::map<int, SceneChangedHandler> sceneChanged_;
    int nextListenerId_ = 1;

    Scheduler scheduler_;
    std::vector<Handle<GameObject>> destroyObjects_;
    std::vector<Handle<Component>> destroyComponents_;
    std::vector<Handle<Component>> pendingAwake_;
    int buildDepth_ = 0;
    bool inFrame_ = false;

    // Pointer presses in progress, by pointer id: the object pressed and its handlers.
    struct Press {
        Handle<GameObject> hit;
        Handle<GameObject> clickTarget;
    };
    std::map<int, Press> presses_;
    std::vector<Handle<Component>> scratch_;
};

}  // namespace engine
