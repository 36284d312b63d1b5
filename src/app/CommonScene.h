#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ui.h"

class IDialogContainer;
class IGame;
class Question;
class ThreadHelper;

// What every scene shares, on the scene's root object beside its controller: the back key, the
// way back, opening the other scene, the external pages, sharing a screenshot, and redrawing
// every localized view after a language switch.
class CommonScene final : public engine::Component, public engine::IKeyHandler {
public:
    // Where the back key leads when no dialog is open.
    enum class BackAction : int { Quit = 0, Main = 1 };

    static constexpr const char* MainSceneName = "MainMenu";
    static constexpr const char* GameSceneName = "GameScreenTheme";
    static constexpr const char* SavingObjectName = "saving_object";

    void SetBackAction(BackAction backAction) { _backAction = backAction; }
    BackAction GetBackAction() const { return _backAction; }

    // Closes the newest dialog when one is open, else goes back.
    void OnBackKey();
    // Quits or opens the main menu; std::out_of_range naming the argument for any other action.
    void GoBack();
    void OpenMainScene();
    // The game scene, or the game-completed dialog when every question is answered.
    void OpenGameScene(IGame& game);
    void OpenFbPage();
    void OpenVkPage();
    void OpenRatePage();
    // Redraws every active localized text, then every active localized image, under this
    // object. A view that fails does not keep the others in the old language: the first
    // failure is raised after all were tried.
    void OnLanguageChanged();
    // Shares a screenshot with the message quoting the title over the question's picture (its
    // own or its type's) and the store page.
    void ShareScreenshot(const Question& question);
    void Quit();

    // "Quit" or "Main"; std::out_of_range naming the argument for any other value.
    static std::string BackActionName(BackAction backAction);

protected:
    // Makes the scene's "saving_object" and finds the scene's dialog container.
    void Awake() override;
    void Start() override;
    // The back key, on its release. It lies beneath everything of the scene, so a full-screen
    // view over the scene (an ad, the share sheet) hears the key first.
    bool OnKey(const engine::KeyEvent& key) override;
    // No sound effect carries over into the next scene.
    void OnDestroy() override;

private:
    IDialogContainer* DialogContainer();

    BackAction _backAction = BackAction::Quit;
    // The component that implements the container; read through DialogContainer().
    engine::Handle<engine::Component> _dialogContainer;
    engine::Handle<ThreadHelper> _threadHelper;
};
