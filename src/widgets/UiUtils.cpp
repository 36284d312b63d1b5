#include "widgets/UiUtils.h"

std::vector<engine::GameObject*> UiUtils::GetUiChildObjects(const engine::GameObject* parent) {
    std::vector<engine::GameObject*> objects;
    // Under an inactive ancestor nothing is active, whatever the objects' own flags say.
    if (!parent || !parent->ActiveInHierarchy()) {
        return objects;
    }
    parent->Visit(false, [&](const engine::GameObject& object) {
        if (&object != parent) {
            objects.push_back(const_cast<engine::GameObject*>(&object));
        }
        return true;
    });
    return objects;
}
