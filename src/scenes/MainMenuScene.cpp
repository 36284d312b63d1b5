#include "app/CommonScene.h"
#include "app/MainSceneController.h"
#include "app/MenuProgress.h"
#include "app/ThreadHelper.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/Ui.h"
#include "localization/LocalizedText.h"
#include "scenes/DialogTemplates.h"
#include "scenes/Look.h"
#include "scenes/Scenes.h"
#include "scenes/ServiceHolder.h"

namespace {
constexpr float ProgressWidth = 3.6f;
constexpr float ProgressHeight = 0.5f;
constexpr float FillInset = 0.09f;
constexpr engine::Color Fill{1.0f, 0.78f, 0.12f, 0.9f};

// The pill under the picture: the gold share solved inside it, and the line "N of M" over it.
void BuildProgress(engine::GameObject& canvas, engine::GameObject& root) {
    engine::ImageView& track =
        look::Picture("progressBar", canvas, "toast", {0.0f, 0.22f}, ProgressWidth, ProgressHeight);
    const float inner = ProgressWidth - 2 * FillInset;
    engine::GameObject& fill = look::Node("fill", track.gameObject(), {-inner / 2, 0.0f}, 0.0f,
                                          ProgressHeight - 2 * FillInset);
    fill.SetPivot({0.0f, 0.5f});
    auto& fillView = fill.AddComponent<engine::ImageView>();
    fillView.SetSprite(engine::Sprites::Load("ui/slot"));
    fillView.SetColor(Fill);
    fillView.SetRaycastTarget(false);
    LocalizedText& text =
        look::Text("progressText", track.gameObject(), {}, {0.0f, 0.01f}, ProgressWidth,
                   ProgressHeight, look::CaptionSize, look::OnColour, true);
    root.AddComponent<MenuProgress>().SetViews(&fill, &text, inner);
}
}  // namespace

// The logo over the game's picture, the progress through the questions, the big play button,
// settings and achievements under it, and the social pages at the bottom. The back key quits from
// here.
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
    look::Picture("picture", canvas, "icon", {0.0f, 1.68f}, 2.0f, 2.0f);
    BuildProgress(canvas, root);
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
