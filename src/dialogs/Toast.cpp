#include "dialogs/Toast.h"

#include <stdexcept>

#include "engine/Ui.h"

void Toast::Show(engine::GameObject& parentTransform, const std::string& textKey) {
    LocalizedView().SetText(textKey);
    Present(parentTransform);
}

void Toast::Show(engine::GameObject& parentTransform, const std::string& textKey,
                 LocalizedText::FormatArgs objects) {
    LocalizedView().SetText(textKey, std::move(objects));
    Present(parentTransform);
}

void Toast::Present(engine::GameObject& parentTransform) {
    gameObject().SetParent(&parentTransform, true);
    gameObject().SetActive(true);
    // Routines run only on active objects, so the wait starts once the toast is shown.
    StartCoroutine(PostHide());
}

engine::Routine Toast::PostHide() {
    co_await engine::WaitSeconds{ShowSeconds};
    Hide();
}

void Toast::Hide() {
    gameObject().SetActive(false);
    engine::Destroy(gameObject());
}

std::string Toast::Text() const {
    const auto* view = LocalizedView().GetComponent<engine::TextView>();
    return view ? view->Text() : std::string();
}

LocalizedText& Toast::LocalizedView() const {
    // The toast is still an inactive copy when its text is set.
    auto* text = gameObject().GetComponentInChildren<LocalizedText>(true);
    if (!text) {
        throw std::logic_error("[Toast] no LocalizedText under " + gameObject().Path());
    }
    return *text;
}
