#pragma once

#include <memory>
#include <string>

#include "engine/GameObject.h"

namespace engine {

// A loaded scene: a name and its top-level objects (children of a hidden root it owns).
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();

    const std::string& Name() const { return name_; }
    GameObject& Root() const { return *root_; }
    // A top-level object or a descendant by path ("Canvas/playButton").
    GameObject* Find(const std::string& path) const;

private:
    std::string name_;
    std::unique_ptr<GameObject> root_;
};

}  // namespace engine
