#pragma once

#include "engine/Engine.h"
#include "engine/Scene.h"

// Registers every scene of the game with the engine; the first one to load is "MainMenu".
void RegisterScenes(engine::Engine& engine);

// MainMenuScene.cpp: the main menu, "MainMenu".
void BuildMainMenuScene(engine::Scene& scene);
// GameScene.cpp: the game scene, "GameScreenTheme".
void BuildGameScene(engine::Scene& scene);
