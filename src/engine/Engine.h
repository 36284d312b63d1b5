#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

namespace engine {

class Context;

// The running engine: scenes, the frame loop, routines, delayed calls, pointer dispatch and
// end-of-frame destruction. It runs in the current engine::Context (or in a new one of its own
// when none is current), one engine per context; making a second one in the same context
// throws. The game binary and the test harness create it and drive its frames.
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
    // line.
    static void Guard(const std::string& what, const std::function<void()>& callback);

    // --- scenes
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

    // --- frames
    // One frame: start pending components, deliver input, update, resume routines and
    // delayed calls, then destroy what was marked and load a requested scene.
    void Step(float deltaSeconds);
    bool InFrame() const { return inFrame_; }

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

    // --- used by the object operations (GameObject.h)
    GameObject& CreateObject(std::string name, GameObject* parent);
    GameObject& Instantiate(const GameObject& templateObject, GameObject* parent);
    void MarkForDestroy(GameObject& object);
    void MarkForDestroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);
    void StartRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);
    void AddInvoke(Component& owner, const std::string& name, float seconds,
                   std::function<void()> call);
    void CancelInvoke(const Component& owner, const std::string& name);
    bool IsInvoking(const Component& owner, const std::string& name) const;
    // Lifecycle bookkeeping when objects or components change activity.
    void OnComponentAdded(Component& component);
    void OnActivityChanged(GameObject& object, bool wasActive);
    void OnComponentEnabledChanged(Component& component);

private:
    struct RoutineEntry {
        Handle<Component> owner;
        Routine::Handle handle;
        bool stopRequested = false;  // stopped while it was running: destroyed once it suspends
    };
    struct InvokeEntry {
        Handle<Component> owner;
        std::string name;
        double dueTime;
        std::function<void()> call;
    };

    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    void Activate(GameObject& object);    // Awake / OnEnable down a subtree that became active
    void Deactivate(GameObject& object);  // OnDisable down a subtree that became inactive
    void AwakeAndEnable(Component& component);
    void Disable(Component& component);
    void DestroyNow(GameObject& object);  // lifecycle calls, then removal from its parent
    void DestroyComponentNow(Component& component);
    void CallOnDestroy(GameObject& object);
    void RunStarts();
    void DeliverInput();
    void RunUpdates(float deltaSeconds);
    void RunRoutines();
    void RunInvokes();
    // Runs one step; returns the error the step ended with, if any.
    std::exception_ptr ResumeRoutine(Routine::Handle handle);
    void ProcessDestroys();
    void ProcessSceneLoad();
    void ReplaceScene(const std::string& name);
    void CollectComponents(std::vector<Handle<Component>>& out) const;

    std::unique_ptr<Context> ownedContext_;  // first: it goes last
    Context& context_;
    std::map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::string pendingScene_;
    std::map<int, SceneChangedHandler> sceneChanged_;
    int nextListenerId_ = 1;

    std::vector<RoutineEntry> routines_;
    std::vector<Routine::Handle> running_;  // routines in the middle of a step, innermost last
    std::vector<InvokeEntry> invokes_;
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
