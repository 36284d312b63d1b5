/*
 * Runs a dialog from Show to Hide and turns key presses into taps on its default button. _visible
 * guards both ends: each method changes it before calling the handlers, so a handler that calls
 * the same method again returns at once. Hide ends by destroying the object, and OnDestroy drops
 * the handlers.
 */
#include "dialogs/Dialog.h"

#include "app/SoundPlayer.h"
#include "app/StaticContainer.h"
#include "engine/Engine.h"

void Dialog::Show(engine::GameObject& parentTransform) {
    if (_visible) {
        return;
    }
    gameObject().SetParent(&parentTransform, true);
    gameObject().SetActive(true);
    _visible = true;
    // A handler may add handlers: walk the list as it stood.
    const auto handlers = OnDialogShown;
    for (const auto& handler : handlers) {
        if (handler) {
            handler(gameObject());
        }
    }
    PlayDialogSound();
}

void Dialog::Hide() {
    if (!_visible) {
        return;
    }
    gameObject().SetActive(false);
    _visible = false;
    // Handlers run before Destroy, so they still get a live object, and from a copy, so the list
    // may change meanwhile.
    const auto handlers = OnDialogHidden;
    for (const auto& handler : handlers) {
        if (handler) {
            handler(gameObject());
        }
    }
    engine::Destroy(gameObject());
    PlayDialogSound();
}

Dialog& Dialog::AddShownDelegate(DialogShownHandler onDialogShown) {
    OnDialogShown.push_back(std::move(onDialogShown));
    return *this;
}

Dialog& Dialog::AddHiddenDelegate(DialogHiddenHandler onDialogHidden) {
    OnDialogHidden.push_back(std::move(onDialogHidden));
    return *this;
}

void Dialog::OnDestroy() {
    OnDialogShown.clear();
    OnDialogHidden.clear();
}

void Dialog::PlayDialogSound() {
    if (SoundPlayer* sound = StaticContainer::SoundPlayer()) {
        sound->PlaySound("sound_dialog", SoundVolume, false);
    }
}

void Dialog::SetDefaultButtons(std::vector<engine::Button*> buttons) {
    _defaultButtons.clear();
    for (engine::Button* button : buttons) {
        _defaultButtons.emplace_back(button);
    }
}

engine::Button* Dialog::DefaultButton() const {
    for (const auto& handle : _defaultButtons) {
        engine::Button* button = handle.Get();
        // With a hidden retry button listed before a visible next button, the loop passes the
        // first and returns the second; an empty handle is skipped too.
        if (button && button->Interactable() && button->IsActiveAndEnabled()) {
            return button;
        }
    }
    return nullptr;
}

bool Dialog::OnKey(const engine::KeyEvent& key) {
    if (!_visible) {
        return false;
    }
    if (key.key == engine::Key::Escape) {
        return false;
    }
    const bool press = key.phase == engine::KeyPhase::Down &&
                       (key.key == engine::Key::Enter || key.key == engine::Key::Space);
    if (engine::Button* button = press ? DefaultButton() : nullptr) {
        // Where a finger would press it, so it sounds and acts as a tap does.
        const engine::Rect r = button->gameObject().WorldRect();
        // The tap goes to the centre: a button at x 100 that is 40 wide is tapped at x 120.
        engine::Engine::Current().TapAt({r.x + r.width / 2, r.y + r.height / 2});
    }
    // Other keys are consumed even when no button could be pressed, which keeps them from the
    // screen beneath.
    return true;
}
