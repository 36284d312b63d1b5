/*
 * Lists the active objects under a parent and attaches click handlers to objects, adding a button
 * where there is none.
 */
#include "widgets/UiUtils.h"

#include <utility>

#include "engine/Object.h"
#include "engine/Ui.h"

std::vector<engine::GameObject*> UiUtils::GetUiChildObjects(const engine::GameObject* parent) {
    std::vector<engine::GameObject*> objects;
    // Under an inactive ancestor nothing is active, whatever the objects' own flags say.
    if (!parent || !parent->ActiveInHierarchy()) {
        return objects;
    }
    parent->Visit(false, [&](const engine::GameObject& object) {
        // The walk reports the parent as well, so it is filtered out here.
        if (&object != parent) {
            objects.push_back(const_cast<engine::GameObject*>(&object));
        }
        return true;
    });
    return objects;
}

void UiUtils::OnClick(engine::GameObject& object,
                      std::function<void(engine::GameObject&)> handler) {
    auto* button = object.GetComponent<engine::Button>();
    if (!button) {
        button = &object.AddComponent<engine::Button>();
    }
    // The listener keeps a handle, not the reference, so a click after the object is gone calls
    // nothing.
    const engine::Handle<engine::GameObject> self(&object);
    button->AddListener([self, handler = std::move(handler)] {
        if (self && handler) {
            handler(*self);
        }
    });
}
