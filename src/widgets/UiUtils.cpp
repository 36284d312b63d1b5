#include "widgets/UiUtils.h"

std::vector<engine::GameObject*> UiUtils::GetUiChildObjects(const engine::GameObject* parent) {
    std::vector<engine::GameObject*> objects;
    if (!parent) {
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
