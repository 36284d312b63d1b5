/*
 * Builds a scene around a root object that bears its name and sends path lookups there.
 */
#include "engine/Scene.h"

namespace engine {

Scene::Scene(std::string name)
    : name_(std::move(name)), root_(std::make_unique<GameObject>(name_)) {
    root_->isSceneRoot_ = true;
    root_->scene_ = this;
}

Scene::~Scene() = default;

GameObject* Scene::Find(const std::string& path) const {
    return root_->Find(path);
}

}  // namespace engine
