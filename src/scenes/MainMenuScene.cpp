#include "app/CommonScene.h"
#include "app/MainSceneController.h"
#include "app/ThreadHelper.h"
#include "engine/GameObject.h"
#include "scenes/DialogTemplates.h"
#include "scenes/Look.h"
#include "scenes/Scenes.h"
#include "scenes/ServiceHolder.h"

// The logo over the game's picture, the big play button, settings and achievements under it,
// and the social pages at the bottom. The back key quits from here.
void BuildMainMenuScene(engine::Scene& /*scene*/) {
    using look::ButtonStyle;
    BuildServiceHolder();
    engine::GameObject& root = engine::CreateObject("SceneRoot");
    root.AddComponent<CommonScene>().SetBackAction(CommonScene::BackAction::Quit);
    root.AddComponent<ThreadHelper>();
    auto& controller = root.AddComponent<MainSceneController>();

    engine::GameObject& canvas = look::Canvas(root);
    look::Background(canvas);
    // Top to bottom; the strip along the bottom edge is left to the ads banner.
    look::Logo(canvas, {0.0f, 3.6f});
    look::Picture("picture", canvas, "icon", {0.0f, 1.35f}, 2.3f, 2.3f);
    engine::Button& play = look::Button("playButton", canvas, ButtonStyle::Green, "Menu_play",
                                        {0.0f, -0.7f}, 3.8f, 1.25f);
    engine::Button& settings = look::Button("settingsButton", canvas, ButtonStyle::Blue,
                                            "Menu_settings", {0.0f, -1.9f}, 3.6f, 0.9f, "settings");
    engine::Button& achievs =
        look::Button("achievementsButton", canvas, ButtonStyle::Orange, "Menu_achievements",
                     {0.0f, -2.9f}, 3.6f, 0.9f, "achievements");
    engine::Button& vk = look::IconButton("vkButton", canvas, "vk", {-0.5f, -3.8f}, 0.68f);
    engine::Button& fb = look::IconButton("fbButton", canvas, "fb", {0.5f, -3.8f}, 0.68f);

    BuildDialogContainer(canvas);
    controller.SetButtons({.achievsButton = &achievs,
                           .vkButton = &vk,
                           .fbButton = &fb,
                           .settingsButton = &settings,
                           .playButton = &play});
}
