#include "scenes/Scenes.h"

#include "engine/Log.h"
#include "engine/Ui.h"
#include "scenes/PlaceholderMusic.h"
#include "scenes/ServiceHolder.h"

namespace {
// Stands in for the main menu until the real scenes exist: a picture, a text in Latin and
// Cyrillic letters, and a button that answers clicks.
void BuildPlaceholderMenu(engine::Scene& /*scene*/) {
    using namespace engine;
    BuildServiceHolder();
    GameObject& canvas = CreateObject("Canvas");
    canvas.AddComponent<PlaceholderMusic>();
    canvas.SetSize(5.625f, 10.0f);
    auto& background = canvas.AddComponent<ImageView>();
    background.SetColor({0.16f, 0.20f, 0.32f, 1.0f});

    GameObject& picture = CreateObject("picture", &canvas);
    picture.SetLocalPosition({0.0f, 1.6f, 0.0f});
    auto& image = picture.AddComponent<ImageView>();
    image.SetSprite(Sprites::Load("ui/icon"));
    picture.SetSize(3.0f, 3.0f);

    GameObject& title = CreateObject("title", &canvas);
    title.SetLocalPosition({0.0f, -1.0f, 0.0f});
    title.SetSize(5.0f, 1.0f);
    auto& text = title.AddComponent<TextView>();
    text.SetText("Picture Quiz · Угадай картинку");
    text.SetFontSize(0.38f);

    GameObject& button = CreateObject("playButton", &canvas);
    button.SetLocalPosition({0.0f, -2.6f, 0.0f});
    button.SetSize(3.2f, 0.9f);
    button.AddComponent<ImageView>().SetColor({0.30f, 0.69f, 0.31f, 1.0f});
    auto& counter = button.AddComponent<Button>();
    GameObject& label = CreateObject("label", &button);
    label.SetSize(3.2f, 0.9f);
    auto& labelText = label.AddComponent<TextView>();
    labelText.SetText("Play · Играть");
    labelText.SetFontSize(0.36f);
    labelText.SetRaycastTarget(false);
    counter.AddListener([handle = Handle<TextView>(&text), clicks = 0]() mutable {
        ++clicks;
        if (auto* t = handle.Get()) {
            t->SetText("Clicked " + std::to_string(clicks) + " · Нажато " + std::to_string(clicks));
        }
        Debug::Log("[Placeholder] click " + std::to_string(clicks));
    });
}
}  // namespace

void RegisterScenes(engine::Engine& engine) {
    engine.RegisterScene("MainMenu", BuildPlaceholderMenu);
}
