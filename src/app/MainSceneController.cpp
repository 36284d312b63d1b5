/*
 * Drives the main menu: on start it begins the menu track, connects five buttons to their handlers
 * and may raise the rating dialog. The handlers keep no state; they forward to the CommonScene on
 * the same object, for the pages and the game scene, or to the scene's dialog container.
 * SetButtons must run before Start, which reads the button handles once to wire them.
 */
#include "app/MainSceneController.h"

#include <stdexcept>

#include "app/CommonScene.h"
#include "app/IDialogContainer.h"
#include "app/MusicPlayer.h"
#include "app/StaticContainer.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "model/ThemeGame.h"

void MainSceneController::SetButtons(const Buttons& buttons) {
    _achievsButton = buttons.achievsButton;
    _vkButton = buttons.vkButton;
    _fbButton = buttons.fbButton;
    _settingsButton = buttons.settingsButton;
    _playButton = buttons.playButton;
}

void MainSceneController::Start() {
    if (MusicPlayer* music = StaticContainer::MusicPlayer()) {
        music->PlayMusic("music_game", 0.1f);
    }
    Wire(_achievsButton, &MainSceneController::OnAchievs);
    Wire(_vkButton, &MainSceneController::OnVk);
    Wire(_fbButton, &MainSceneController::OnFb);
    Wire(_settingsButton, &MainSceneController::OnSettings);
    Wire(_playButton, &MainSceneController::OnPlay);
    // Last: a catalogue that cannot load ends this step here, with the buttons already wired.
    ThemeGame game;
    // At 39 the menu opens without asking, from 40 on it asks. The container is looked up only
    // past this test, so a scene without one still starts below 40.
    if (game.GetQuestionNumber() >= RateQuestionNumber) {
        DialogContainer().OpenRateDialogIfNeeded();
    }
}

void MainSceneController::Wire(const engine::Handle<engine::Button>& button,
                               void (MainSceneController::*action)()) {
    if (engine::Button* b = button.Get()) {
        // The listener holds a handle, not a bare pointer, so a click that arrives after this
        // controller is destroyed does nothing. A button missing from the scene is skipped.
        b->AddListener([self = engine::Handle<MainSceneController>(this), action] {
            if (MainSceneController* controller = self.Get()) {
                (controller->*action)();
            }
        });
    }
}

CommonScene& MainSceneController::Common() const {
    auto* common = GetComponent<CommonScene>();
    if (!common) {
        throw std::logic_error("[MainSceneController] no CommonScene on " + gameObject().Path());
    }
    return *common;
}

IDialogContainer& MainSceneController::DialogContainer() const {
    // Searched anew on each call; a missing container throws, so callers can use the reference
    // unchecked.
    auto* container = engine::Engine::Current().FindObjectOfType<IDialogContainer>();
    if (!container) {
        throw std::logic_error("[MainSceneController] the scene has no dialog container");
    }
    return *container;
}

void MainSceneController::OnAchievs() {
    DialogContainer().ShowToast("Toast_coming_soon");
}

void MainSceneController::OnVk() {
    Common().OpenVkPage();
}

void MainSceneController::OnFb() {
    Common().OpenFbPage();
}

void MainSceneController::OnSettings() {
    DialogContainer().OpenSettings();
}

void MainSceneController::OnPlay() {
    ThemeGame game;
    Common().OpenGameScene(game);
}
