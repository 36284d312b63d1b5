/*
 * Gives a scene its shared behaviour: going back, opening other scenes and pages, refreshing
 * localized content and sharing. A released Escape passes through OnKey to OnBackKey, which closes
 * a dialog if one is active and otherwise lets GoBack quit or load the main scene, as the scene's
 * back action says. Dialogs are reached through a handle filled in Awake and looked up again
 * whenever it yields no container.
 */
#include "app/CommonScene.h"

#include <exception>
#include <stdexcept>
#include <vector>

#include "app/AppLinks.h"
#include "app/IDialogContainer.h"
#include "app/ModelUtils.h"
#include "app/SoundPlayer.h"
#include "app/StaticContainer.h"
#include "app/ThreadHelper.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "localization/LocalizedImage.h"
#include "localization/LocalizedText.h"
#include "localization/TextFormat.h"
#include "localization/TextHelper.h"
#include "model/IGame.h"
#include "model/Question.h"
#include "services/AdsHelper.h"
#include "services/NativeShare.h"
#include "services/SavingHelper.h"

namespace {
// The container is a component of a higher layer; it is held by its component's handle.
engine::Handle<engine::Component> FindDialogContainer() {
    // Casts across from the interface to Component, since the handle can only hold a component;
    // with no container in the scene the null passes through the cast.
    return dynamic_cast<engine::Component*>(
        engine::Engine::Current().FindObjectOfType<IDialogContainer>());
}
}  // namespace

void CommonScene::Awake() {
    engine::CreateObject(SavingObjectName).AddComponent<SavingHelper>();
    _dialogContainer = FindDialogContainer();
}

void CommonScene::Start() {
    _threadHelper = GetComponent<ThreadHelper>();
}

bool CommonScene::OnKey(const engine::KeyEvent& key) {
    // Only the release counts, so holding Escape down cannot go back several times.
    if (key.phase != engine::KeyPhase::Up || key.key != engine::Key::Escape) {
        return false;
    }
    // A video covers the screen and takes the key, as a phone's does: going back (or
    // quitting) behind it would lose the reward the player is watching for. The house ads'
    // video takes its keys itself (ModalKeys); a provider's video in a window of its own,
    // outside the scene, leaves them to this.
    if (const ::AdsHelper* ads = StaticContainer::AdsHelper(); ads && ads->VideoShowing()) {
        return true;
    }
    OnBackKey();
    return true;
}

void CommonScene::OnDestroy() {
    // The player is not owned by the scene, so its sounds are stopped explicitly here.
    if (SoundPlayer* sound = StaticContainer::SoundPlayer()) {
        sound->StopPlayingSounds();
    }
}

IDialogContainer* CommonScene::DialogContainer() {
    if (auto* container = dynamic_cast<IDialogContainer*>(_dialogContainer.Get())) {
        return container;
    }
    // A container added after this component woke (tests build scenes piece by piece).
    _dialogContainer = FindDialogContainer();
    // May still be null, so callers check the result.
    return dynamic_cast<IDialogContainer*>(_dialogContainer.Get());
}

void CommonScene::OnBackKey() {
    // A press that closes a dialog ends here; leaving the scene takes another one.
    if (IDialogContainer* container = DialogContainer();
        container && container->HasActiveDialog()) {
        container->PopDialog();
        return;
    }
    GoBack();
}

std::string CommonScene::BackActionName(BackAction backAction) {
    switch (backAction) {
        case BackAction::Quit:
            return "Quit";
        case BackAction::Main:
            return "Main";
    }
    throw std::out_of_range("backAction: no back action " +
                            std::to_string(static_cast<int>(backAction)));
}

void CommonScene::GoBack() {
    // Looking up the name also validates the action: a value outside the enum throws here instead
    // of falling into the else branch and opening the main scene.
    const std::string name = BackActionName(_backAction);
    engine::Debug::Log("[CommonScene] GoBack : " + name);
    if (_backAction == BackAction::Quit) {
        Quit();
    } else {
        OpenMainScene();
    }
}

void CommonScene::OpenMainScene() {
    engine::Engine::Current().LoadScene(MainSceneName);
}

void CommonScene::OpenGameScene(IGame& game) {
    // A completed game keeps the player in the current scene with a notice. Only this path needs a
    // dialog container, so an unfinished game opens even in a scene without one.
    if (game.IsCompleted()) {
        IDialogContainer* container = DialogContainer();
        if (!container) {
            throw std::logic_error(
                "[CommonScene] OpenGameScene : the scene has no dialog container");
        }
        container->OpenOneButtonDialog("Dialog_game_completed_title", "Dialog_game_completed_body",
                                       nullptr);
        return;
    }
    engine::Engine::Current().LoadScene(GameSceneName);
}

void CommonScene::OpenFbPage() {
    engine::Application::OpenURL(AppLinks::FbPage());
}

void CommonScene::OpenVkPage() {
    engine::Application::OpenURL(AppLinks::VkPage());
}

void CommonScene::OpenRatePage() {
    engine::Application::OpenURL(AppLinks::StoreLink());
}

void CommonScene::OnLanguageChanged() {
    // Each update runs in its own try, so one failure does not leave the rest in the old language.
    // If the second and fourth of five texts throw, the other three and the images are still
    // updated, then the second text's exception is rethrown.
    std::exception_ptr firstError;
    auto refresh = [&](auto&& update) {
        try {
            update();
        } catch (...) {
            if (!firstError) {
                firstError = std::current_exception();
            }
        }
    };
    for (LocalizedText* text : gameObject().GetComponentsInChildren<LocalizedText>()) {
        refresh([text] { text->UpdateText(); });
    }
    for (LocalizedImage* image : gameObject().GetComponentsInChildren<LocalizedImage>()) {
        refresh([image] { image->UpdateSprite(); });
    }
    if (firstError) {
        std::rethrow_exception(firstError);
    }
}

void CommonScene::ShareScreenshot(const Question& question) {
    // The title is translated from its key first and fills the first argument; the store page
    // fills the second.
    const std::string text = TextFormat::Format(
        TextHelper::GetText("ShareMessage_text"),
        {TextHelper::GetText(ModelUtils::GetTitleTextKey(question)), AppLinks::StorePage()});
    engine::Debug::Log("[CommonScene] ShareScreenshot : text='" + text + "'");
    NativeShare::Sheet().ShareScreenshot(text, engine::Input::LastTouchPosition());
}

void CommonScene::Quit() {
    engine::Application::Quit();
}
