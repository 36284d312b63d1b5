/*
 * Wires the settings window's controls to the audio players, the locale, the cloud-save service
 * and the stored progress. Start binds the controls, and from then on clicks and toggle events
 * drive the handlers. Callbacks that work on this dialog capture an engine::Handle and test it
 * when they run, so one that arrives after the dialog is gone does nothing. SaveGame and LoadGame
 * get the service from CloudSave and hand it a callback built by ToastWhenDone, which picks the
 * toast once the outcome is known. Toasts and confirmations go through the DialogContainer, which
 * is looked up at each use.
 */
#include "dialogs/SettingsDialog.h"

#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>

#include "app/CommonScene.h"
#include "app/MusicPlayer.h"
#include "app/SoundPlayer.h"
#include "app/StaticContainer.h"
#include "dialogs/DialogContainer.h"
#include "dialogs/ToggleImageTextButton.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "localization/LocaleHelper.h"
#include "model/Progress.h"
#include "services/SavingHelper.h"

namespace {
constexpr const char* LogPrefix = "[SettingsController] ";

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

// The lookup is repeated on each call instead of being cached, so a late callback gets the
// container that exists then. A missing one throws, which is why callers use the reference without
// a check.
DialogContainer& Container() {
    DialogContainer* container = DialogContainer::Find();
    if (!container) {
        throw std::logic_error(std::string(LogPrefix) + "no dialog container in the loaded scenes");
    }
    return *container;
}

// Takes a text key, not finished words. It needs no SettingsDialog, so callbacks that may outlive
// the window can call it.
void ShowToast(const std::string& textKey) {
    Container().ShowToast(textKey);
}

// A save that may have been applied is never said to have failed for certain.
const char* SaveFailureToast(SavingHelper::Failure failure) {
    switch (failure) {
        case SavingHelper::Failure::TimedOut:
            return "Toast_save_timeout";
        case SavingHelper::Failure::MaybeSaved:
            return "Toast_save_uncertain";
        case SavingHelper::Failure::LoginRefused:
            return "Toast_save_refused";
        // TooLarge and NoSave have no wording of their own for a save and get this general error.
        default:
            return "Toast_save_error";
    }
}

// The load counterpart keeps the size limit and the absent save apart, while MaybeSaved falls to
// the general error. Declined does not get this far from ToastWhenDone, which returns before
// asking for a text.
const char* LoadFailureToast(SavingHelper::Failure failure) {
    switch (failure) {
        case SavingHelper::Failure::TimedOut:
            return "Toast_load_timeout";
        case SavingHelper::Failure::LoginRefused:
            return "Toast_load_refused";
        case SavingHelper::Failure::TooLarge:
            return "Toast_load_too_large";
        case SavingHelper::Failure::NoSave:
            return "Toast_load_no_save";
        default:
            return "Toast_load_error";
    }
}
}  // namespace

// Only stores the handles. Start reads them once to add its listeners, so they must be set before
// it runs; a control replaced later would stay unbound.
void SettingsDialog::SetControls(const Controls& controls) {
    _controls = controls;
}

void SettingsDialog::Bind(const engine::Handle<engine::Button>& button,
                          void (SettingsDialog::*action)()) {
    // A control left out of the template is skipped, so a window without, say, a reset button
    // still starts.
    if (engine::Button* target = button.Get()) {
        // The member pointer lets one helper serve all the plain buttons. The handle is resolved
        // at each click, because the listener belongs to the button and must not rely on the
        // dialog's lifetime.
        target->AddListener([self = engine::Handle<SettingsDialog>(this), action] {
            if (SettingsDialog* dialog = self.Get()) {
                (dialog->*action)();
            }
        });
    }
}

void SettingsDialog::Start() {
    Bind(_controls.closeBtn, &SettingsDialog::Hide);
    Bind(_controls.saveBtn, &SettingsDialog::SaveGame);
    Bind(_controls.loadBtn, &SettingsDialog::LoadGame);

    const engine::Handle<SettingsDialog> self(this);
    if (ToggleImageTextButton* sound = _controls.soundBtn.Get()) {
        // The listener goes on before SetChecked below, so that the first set already reaches
        // OnSoundCheckChanged. In the other order the initial state would be shown but not passed
        // to the player.
        sound->OnCheckChange().AddListener([self](bool check) {
            if (SettingsDialog* dialog = self.Get()) {
                dialog->OnSoundCheckChanged(check);
            }
        });
        // With no player the toggle shows as on, and OnSoundCheckChanged then has nothing to
        // enable and only logs.
        const ::SoundPlayer* player = StaticContainer::SoundPlayer();
        sound->SetChecked(player ? player->IsEnabled() : true);
    }
    if (ToggleImageTextButton* music = _controls.musicBtn.Get()) {
        music->OnCheckChange().AddListener([self](bool check) {
            if (SettingsDialog* dialog = self.Get()) {
                dialog->OnMusicCheckChanged(check);
            }
        });
        // Same order as for the sound: the listener is in place before the player's state is read
        // and set.
        const ::MusicPlayer* player = StaticContainer::MusicPlayer();
        music->SetChecked(player ? player->IsEnabled() : true);
    }

    Bind(_controls.languageSwitcher, &SettingsDialog::ChangeLanguage);
    Bind(_controls.resetProgressBtn, &SettingsDialog::ResetProgress);
    if (engine::TextView* version = _controls.versionText.Get()) {
        version->SetText("v" + engine::Application::Version());
    }
}

void SettingsDialog::OnSoundCheckChanged(bool check) {
    if (::SoundPlayer* player = StaticContainer::SoundPlayer()) {
        player->SetEnabled(check);
    }
    engine::Debug::Log(std::string(LogPrefix) + "OnSoundCheckChanged: " + BoolText(check));
}

void SettingsDialog::OnMusicCheckChanged(bool check) {
    if (::MusicPlayer* player = StaticContainer::MusicPlayer()) {
        player->SetEnabled(check);
    }
    engine::Debug::Log(std::string(LogPrefix) + "OnMusicCheckChanged: " + BoolText(check));
}

void SettingsDialog::ChangeLanguage() {
    engine::Debug::Log(std::string(LogPrefix) + "ChangeLanguage: ");
    // The switch comes before OnLanguageChanged, so whatever that call redraws finds the new
    // locale already chosen.
    LocaleHelper::SwitchToNextLocale();
    auto* common = gameObject().GetComponentInParent<CommonScene>();
    if (!common) {
        throw std::logic_error(std::string(LogPrefix) + "ChangeLanguage: no CommonScene above " +
                               gameObject().Path());
    }
    common->OnLanguageChanged();
}

bool SettingsDialog::CanShowResult() const {
    return Visible() && gameObject().GetComponentInParent<CommonScene>() != nullptr;
}

::SavingHelper* SettingsDialog::CloudSave(const char* operation, const char* errorToast) {
    ::SavingHelper* saving = StaticContainer::SavingHelper();
    // The player is told here, so SaveGame and LoadGame only test the returned pointer and stay
    // silent when it is null.
    if (!saving) {
        engine::Debug::Log(std::string(LogPrefix) + operation + ": no cloud-save service");
        ShowToast(errorToast);
    }
    return saving;
}

::SavingHelper::OperationCompletedHandler SettingsDialog::ToastWhenDone(::SavingHelper& saving,
                                                                        const char* successToast,
                                                                        FailureToast failureToast) {
    // Both the dialog and the service are held by handle, since either may be gone when the answer
    // comes. The two toast arguments are captured as plain pointers, so they must outlive the
    // operation; the callers pass string literals and free functions.
    return [self = engine::Handle<SettingsDialog>(this),
            helper = engine::Handle<::SavingHelper>(&saving), successToast,
            failureToast](bool success) {
        const SettingsDialog* dialog = self.Get();
        const ::SavingHelper* answered = helper.Get();
        // The player said no to an older save: nothing happened, and there is nothing to say.
        if (!dialog || !dialog->CanShowResult() ||
            (!success && answered &&
             answered->LastFailure() == ::SavingHelper::Failure::Declined)) {
            return;
        }
        // The callback brings only a bool, so the reason is read from the service now. A load that
        // fails with TimedOut gives "Toast_load_timeout"; if the service itself is gone, the
        // reason counts as Failed and the general error is shown.
        ShowToast(success ? successToast
                          : failureToast(answered ? answered->LastFailure()
                                                  : ::SavingHelper::Failure::Failed));
    };
}

void SettingsDialog::SaveGame() {
    // Declared outside the try block so that only the export is guarded and the text is still
    // there for the upload.
    std::string snapshot;
    try {
        snapshot = Progress::Export();
    } catch (const std::exception& e) {
        // A tampered value: its check has put it back to its default, and the cloud must not
        // get that in place of the last good save without the player knowing. This press
        // fails; the next one saves what the device now holds.
        engine::Debug::Log(std::string(LogPrefix) + "SaveGame: no snapshot: " + e.what());
        ShowToast("Toast_save_error");
        return;
    }
    // Logged before the call below, which moves the snapshot away and leaves nothing dependable to
    // print.
    engine::Debug::Log(std::string(LogPrefix) + "SaveGame: " + snapshot);
    if (::SavingHelper* saving = CloudSave("SaveGame", "Toast_save_error")) {
        saving->SaveGame(std::move(snapshot),
                         ToastWhenDone(*saving, "Toast_save_completed", SaveFailureToast));
    }
}

void SettingsDialog::LoadGame() {
    engine::Debug::Log(std::string(LogPrefix) + "LoadGame: ");
    // A load tells the views itself ("DataUpdated"), whether or not this dialog is still open.
    if (::SavingHelper* saving = CloudSave("LoadGame", "Toast_load_error")) {
        // The second callback is the question asked before an older save is taken. It may come
        // late, so it captures nothing of this dialog and looks the container up itself.
        saving->LoadGame(
            ToastWhenDone(*saving, "Toast_load_completed", LoadFailureToast),
            [](int cloudQuestion, int deviceQuestion, std::function<void(bool)> answer) {
                // The title takes no arguments, and the body gets the two question numbers in the
                // order cloud, device: for 12 and 20 the list is {12, 20}. Each button's handler
                // holds its own copy of `answer`, so the reply can still be given after this
                // callback has returned. A refusal reaches ToastWhenDone as Declined and shows no
                // toast.
                Container().OpenTwoButtonsDialog(
                    "Dialog_load_older_title", {}, "Dialog_load_older_body",
                    {static_cast<long long>(cloudQuestion), static_cast<long long>(deviceQuestion)},
                    [answer] { answer(true); }, [answer] { answer(false); });
            });
    }
}

void SettingsDialog::ResetProgress() {
    engine::Debug::Log(std::string(LogPrefix) + "ResetProgress: ");
    // Nothing is reset until the positive button is pressed. The null negative handler means that
    // refusing has no further effect.
    Container().OpenTwoButtonsDialog(
        "Dialog_reset_progress_title", "Dialog_reset_progress_body",
        [] {
            Progress::Reset();
            // Shown after the reset has returned, so an exception from it would not be followed by
            // a message of success.
            ShowToast("Toast_progress_reset");
        },
        nullptr);
}
