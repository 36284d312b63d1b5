#pragma once

#include "engine/Engine.h"

// Registers every scene of the game with the engine; the first one to load is "MainMenu".
void RegisterScenes(engine::Engine& engine);
