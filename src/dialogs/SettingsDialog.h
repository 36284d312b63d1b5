#pragma once

#include <string>

#include "dialogs/Dialog.h"
#include "engine/Object.h"
#include "engine/Ui.h"
#include "services/SavingHelper.h"

class ToggleImageTextButton;

// The player's switches and the data operations in one window: sound and music on or off, the
// next language, cloud save and load, reset of the progress, and the app's version. The dialog
// keeps no state of its own: the players keep the switches, the progress its owner.
class SettingsDialog final : public Dialog {
public:
    // The controls, set in the template; bound when the dialog starts.
    struct Controls {
        engine::Handle<engine::Button> closeBtn;
        engine::Handle<engine::Button> saveBtn;
        engine::Handle<engine::Button> loadBtn;
        engine::Handle<ToggleImageTextButton> soundBtn;
        engine::Handle<ToggleImageTextButton> musicBtn;
        engine::Handle<engine::Button> languageSwitcher;
        engine::Handle<engine::Button> resetProgressBtn;
        engine::Handle<engine::TextView> versionText;
    };
    void SetControls(const Controls& controls);

    // Cloud save and load, each answered by a toast while the dialog is still open under its
    // scene. A successful load also tells every view of coins and progress to read them again.
    void SaveGame();
    void LoadGame();
    void OnSoundCheckChanged(bool check);
    void OnMusicCheckChanged(bool check);
    // The next locale, then the whole scene (this dialog too) redrawn in it.
    void ChangeLanguage();
    // After a confirmation; the confirmation does not need this dialog, which stays open.
    void ResetProgress();

protected:
    // Binds the controls, then sets both toggles to the players' states, which raises their
    // events: opening the dialog applies and stores each state once more.
    void Start() override;

private:
    // Runs `action` on this dialog, while it exists, when `button` is clicked.
    void Bind(const engine::Handle<engine::Button>& button, void (SettingsDialog::*action)());
    // A cloud answer shows its toast only while the dialog is open beneath a CommonScene.
    bool CanShowResult() const;
    // The hub's cloud-save service; without one, the operation is logged and its error toast
    // shown, and none is returned.
    static ::SavingHelper* CloudSave(const char* operation, const char* errorToast);
    // The words for a failed save or load: what happened, as far as the game can tell.
    using FailureToast = const char* (*)(::SavingHelper::Failure failure);
    // The answer of a cloud operation: its success toast or its failure's, while the dialog
    // can show it.
    ::SavingHelper::OperationCompletedHandler ToastWhenDone(::SavingHelper& saving,
                                                            const char* successToast,
                                                            FailureToast failureToast);

    Controls _controls;
};
