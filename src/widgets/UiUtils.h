#pragma once

#include <vector>

#include "engine/GameObject.h"

class UiUtils {
public:
    // The active descendants of `parent` in depth-first hierarchy order, without the parent
    // itself; empty for none.
    static std::vector<engine::GameObject*> GetUiChildObjects(const engine::GameObject* parent);
};
