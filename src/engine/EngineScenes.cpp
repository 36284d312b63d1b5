// Scene management: registered builders, loading (at the end of the frame or at once) and the
// listeners of scene changes.
#include <stdexcept>
#include <utility>

#include "engine/Engine.h"
#include "engine/Sprite.h"

namespace engine {

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    // Registering a name again replaces its builder.
    builders_[name] = std::move(builder);
}

void Engine::LoadScene(const std::string& name) {
    // Checked at the request, so the caller gets the exception; at the end of the frame it would
    // only be logged.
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
    // Ids count up from 1 and are not reused, so removing a stale id cannot hit a newer listener.
    const int id = nextListenerId_++;
    sceneChanged_[id] = std::move(handler);
    return id;
}

void Engine::RemoveSceneChangedListener(int id) {
    sceneChanged_.erase(id);
}

void Engine::ReplaceScene(const std::string& name) {
    // Copied before the old scene is freed, as the listeners need it afterwards; it is empty when
    // no scene was active.
    const std::string previous = active_ ? active_->Name() : std::string();
    if (active_) {
        DestroyRoots(*active_);
        active_.reset();
    }
    // Set before the builder runs, so that objects created without a parent land in the new scene.
    active_ = std::make_unique<Scene>(name);
    {
        // The scope closes before the listeners are called, so they find the new scene's
        // components already awake.
        const BuildScope building(*this);
        builders_.at(name)(*active_);
    }
    // A copy lets listeners add or remove listeners: one added now waits for the next change, one
    // removed now is still called this time.
    const auto listeners = sceneChanged_;
    for (const auto& entry : listeners) {
        const SceneChangedHandler& listener = entry.second;
        Guarded("scene change listener", nullptr, [&] { listener(previous, name); });
    }
    // The pictures only the scene that went showed go with it; the first scene keeps what is
    // still being preloaded for it.
    if (!previous.empty()) {
        Sprites::ReleaseUnused();
    }
}

void Engine::ProcessSceneLoad() {
    if (pendingScene_.empty()) {
        return;
    }
    // Cleared before loading, so a LoadScene made by an Awake or a listener stays pending for the
    // next frame.
    const std::string name = std::exchange(pendingScene_, {});
    Guarded("loading scene", name, nullptr, [&] { ReplaceScene(name); });
}

void Engine::VisitObjects(bool includeInactive,
                          const std::function<bool(const GameObject&)>& visitor) const {
    // The persistent scene comes second, so its objects are drawn later and win in HitTest, which
    // keeps the last match.
    for (const Scene* scene : {active_.get(), persistent_.get()}) {
        if (!scene) {
            continue;
        }
        for (const auto& child : scene->Root().Children()) {
            // Returning false ends only the current root's Visit; this flag carries the stop to
            // the remaining roots and the other scene.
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

}  // namespace engine
