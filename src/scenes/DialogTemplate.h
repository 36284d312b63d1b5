#pragma once

#include <string>

#include "engine/GameObject.h"

class DialogContainer;

// The template of a kind of dialog, which the scenes that open it build under their dialog
// container. Each template file registers its kinds with a static DialogTemplate::Registration,
// so adding a kind of dialog touches no other file: its template is there in its scenes, and
// it opens by its kind (DialogContainer::Open<T>(kind, configure)).
struct DialogTemplate {
    std::string kind;                   // the template's name, by which the container opens it
    std::string scene;                  // the one scene that opens it; empty: every scene
    engine::GameObject::Builder build;  // builds the template's tree on its root

    struct Registration {
        explicit Registration(DialogTemplate dialogTemplate);
    };

    // Builds, under the container's object and in the order of their kinds' names, the
    // templates registered for `scene` (empty: the kinds of every scene) and sets them on the
    // container.
    static void AddTo(DialogContainer& container, const std::string& scene);
};
