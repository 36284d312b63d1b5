#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/Engine.h"

// The state that the script command `dump` prints: the active scene's name and every active
// object in hierarchy order (active scene first, then the persistent one) with its name, its
// path and, where it has a text view, its text; then what the game's dump extenders add.
nlohmann::json DumpState(const engine::Engine& engine);
