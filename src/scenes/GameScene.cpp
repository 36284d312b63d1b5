#include "app/CommonScene.h"
#include "app/ThreadHelper.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "scenes/DialogTemplates.h"
#include "scenes/Look.h"
#include "scenes/Scenes.h"
#include "scenes/ServiceHolder.h"

// The frame of the game scene: the background and the top bar with the menu button, over the
// scene's dialog container. The play itself fills the canvas between them. The back key and
// the menu button lead to the main menu.
void BuildGameScene(engine::Scene& /*scene*/) {
    BuildServiceHolder();
    engine::GameObject& root = engine::CreateObject("SceneRoot");
    auto& common = root.AddComponent<CommonScene>();
    common.SetBackAction(CommonScene::BackAction::Main);
    root.AddComponent<ThreadHelper>();

    engine::GameObject& canvas = look::Canvas(root);
    look::Background(canvas);
    engine::GameObject& bar = look::TopBar(canvas);
    engine::Button& menu = look::IconButton("menuButton", bar, "menu", {-2.3f, 0.0f}, 0.82f);
    look::Logo(bar, {0.0f, 0.0f}).SetLocalScale({0.42f, 0.42f, 1.0f});
    menu.AddListener([scene = engine::Handle<CommonScene>(&common)] {
        if (CommonScene* c = scene.Get()) {
            c->GoBack();
        }
    });

    BuildDialogContainer(canvas);
}
