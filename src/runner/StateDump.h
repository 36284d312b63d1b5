#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/Engine.h"

// The state that the script command `dump` prints: the active scene's name and every active
// object in hierarchy order (active scene first, then the persistent one) with its name, its
// path, where it has a text view its text, and, where it is a UI element (it has a size), its
// `rect` [x, y, width, height] in pixels of a window of the default size (540x960), from the
// window's top left; then what the game's dump extenders add.
nlohmann::json DumpState(const engine::Engine& engine);
