/*
 * Pairs two scene names with the functions that build those scenes.
 */
#include "scenes/Scenes.h"

#include "app/CommonScene.h"

void RegisterScenes(engine::Engine& engine) {
    engine.RegisterScene(CommonScene::MainSceneName, BuildMainMenuScene);
    engine.RegisterScene(CommonScene::GameSceneName, BuildGameScene);
}
