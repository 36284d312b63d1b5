#pragma once

#include <functional>
#include <vector>

#include "engine/GameObject.h"

class UiUtils {
public:
    // The active descendants of `parent` in depth-first hierarchy order, without the parent
    // itself; empty for none.
    static std::vector<engine::GameObject*> GetUiChildObjects(const engine::GameObject* parent);
    // A click on `object` (its button, added when it has none) calls `handler` with it, while
    // the object lives.
    static void OnClick(engine::GameObject& object,
                        std::function<void(engine::GameObject&)> handler);
};
