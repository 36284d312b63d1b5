#include "dialogs/Dialog.h"

#include "app/SoundPlayer.h"
#include "app/StaticContainer.h"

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
