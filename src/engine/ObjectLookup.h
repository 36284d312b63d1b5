#pragma once

#include <string>

#include "engine/Engine.h"

namespace engine {

// Finds an active object of the loaded scenes by
//   - a hierarchy path from a top-level object ("Canvas/Dialogs/okButton"),
//   - the name of the only active object so named ("playButton"), or
//   - NAME#K, the K-th (from 0) active object of that name in hierarchy order.
// On failure returns none and says why in `error`.
GameObject* FindActiveObject(const Engine& engine, const std::string& query,
                             std::string* error = nullptr);

}  // namespace engine
