#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ui.h"

class CommonScene;
class IDialogContainer;

// The main menu: plays the menu music, wires the menu's buttons and, from question 40 on, asks
// once ever for a rating.
class MainSceneController final : public engine::Component {
public:
    // From this question number (counted from 1) on, the menu asks for a rating.
    static constexpr int RateQuestionNumber = 40;

    // The buttons, set in the scene.
    struct Buttons {
        engine::Handle<engine::Button> achievsButton;
        engine::Handle<engine::Button> vkButton;
        engine::Handle<engine::Button> fbButton;
        engine::Handle<engine::Button> settingsButton;
        engine::Handle<engine::Button> playButton;
    };
    void SetButtons(const Buttons& buttons);

protected:
    void Start() override;

private:
    CommonScene& Common() const;
    IDialogContainer& DialogContainer() const;
    // Runs `action` on this controller when it still exists.
    void Wire(const engine::Handle<engine::Button>& button, void (MainSceneController::*action)());
    void OnAchievs();
    void OnVk();
    void OnFb();
    void OnSettings();
    void OnPlay();

    engine::Handle<engine::Button> _achievsButton;
    engine::Handle<engine::Button> _vkButton;
    engine::Handle<engine::Button> _fbButton;
    engine::Handle<engine::Button> _settingsButton;
    engine::Handle<engine::Button> _playButton;
};
