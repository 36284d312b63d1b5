/*
 * Drives the dialog after a wrong answer, where the player either retries or earns a skip with a
 * rewarded video. Start binds the buttons and the countdown from the handles SetButtons stored, so
 * SetButtons has to run first. A skip passes from the button through a confirmation and the video
 * to OnRewardedVideoFinished, which saves it and then changes the dialog. The stored lock time and
 * _skipUsed decide what UpdateSkipState shows; it runs at start, when the countdown fires and
 * after a skip.
 */
#include "game/WrongResultDialog.h"

#include <string>
#include <vector>

#include "app/StaticContainer.h"
#include "dialogs/DialogContainer.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Time.h"
#include "game/AnswerFeedback.h"
#include "game/AnswerLetter.h"
#include "game/GameSceneController.h"
#include "game/OutcomeNotSaved.h"
#include "localization/LocalizedText.h"
#include "model/IGame.h"
#include "model/Progress.h"
#include "services/AdsHelper.h"
#include "widgets/CountdownTimer.h"

void WrongResultDialog::SetButtons(engine::Button* restartButton, engine::Button* skipButton,
                                   CountdownTimer* skipTimer) {
    _restartButton = restartButton;
    _skipButton = skipButton;
    _skipTimer = skipTimer;
}

void WrongResultDialog::Setup(std::shared_ptr<IGame> game, int prevMoney, int updatedMoney,
                              const AnswerLetters& letters) {
    ResultDialog::Setup(std::move(game), prevMoney, updatedMoney, letters);
    // The parameter `game` was moved from in the line above, so the number has to come from the
    // base's _game.
    SetQuestionNumber(_game->GetQuestionNumber());
    answer_feedback::ShakeRow(letters);
}

void WrongResultDialog::Start() {
    ResultDialog::Start();
    Bind(_restartButton.Get(), *this, &WrongResultDialog::Restart);
    Bind(_skipButton.Get(), *this, &WrongResultDialog::Skip);
    if (CountdownTimer* timer = _skipTimer.Get()) {
        // The timer keeps this callback, so it captures a handle instead of a bare `this` and does
        // nothing once the handle gives null.
        timer->AddCountDownHandler([self = engine::Handle<WrongResultDialog>(this)] {
            if (WrongResultDialog* dialog = self.Get()) {
                dialog->UpdateSkipState();
            }
        });
    }
    UpdateSkipState();
}

void WrongResultDialog::Hide() {
    // Hiding a dialog that is not visible leaves the slots and their states alone.
    if (Visible()) {
        for (AnswerLetter* slot : Slots()) {
            if (slot->LetterState() == AnswerLetter::State::Wrong) {
                slot->SetLetterState(AnswerLetter::State::Default);
            }
        }
    }
    ResultDialog::Hide();
}

void WrongResultDialog::Restart() {
    Controller().TryAgain();
    Hide();
}

void WrongResultDialog::Skip() {
    if (_skipUsed) {
        return;
    }
    DialogContainer* dialogs = DialogContainer::Find();
    if (!dialogs) {
        return;
    }
    dialogs->OpenTwoButtonsDialog(
        "Dialog_watch_video_skip_title", "Dialog_watch_video_skip_body",
        [self = engine::Handle<WrongResultDialog>(this)] {
            // No video ready: nothing happens, and the dialog stays as it is.
            if (AdsHelper* ads = StaticContainer::AdsHelper()) {
                ads->PlayVideo([self] {
                    if (WrongResultDialog* dialog = self.Get()) {
                        dialog->OnRewardedVideoFinished();
                    }
                });
            }
        },
        nullptr);
}

void WrongResultDialog::OnRewardedVideoFinished() {
    engine::Debug::Log("[LooseResultSceneController] onRewardedVideoFinished");
    try {
        Progress::Skip(*_game);
    } catch (const engine::PreferenceStoreError& e) {
        // Neither the skip nor its lock reached the store: the question is still to be played,
        // and the skip is offered again.
        ShowOutcomeNotSaved("[LooseResultSceneController] onRewardedVideoFinished", e);
        return;
    }
    // Set only once Progress::Skip has returned, and before UpdateSkipState, which reads it to
    // swap Restart for Next.
    _skipUsed = true;
    UpdateSkipState();
    if (LocalizedText* title = Title()) {
        title->SetText(SkippedTitleKey);
    }
    if (LocalizedText* message = Message()) {
        message->gameObject().SetActive(false);
    }
    ShowAnswer();
}

void WrongResultDialog::UpdateSkipState() {
    // Read from the store at each call, so a skip just saved takes the locked branch at once. With
    // the one-hour lock, a skip 20 minutes old still blocks the offer and one 61 minutes old does
    // not.
    const std::int64_t last = OfferLock::Start(SkipTimePref);
    _skipAllowed = OfferLock::IsOver(last, engine::Time::UtcNowTicks());
    engine::Debug::Log(std::string("[LRSC] UpdateSkipButtonState : ") +
                       (_skipAllowed ? "True" : "False"));
    engine::Button* skip = _skipButton.Get();
    CountdownTimer* timer = _skipTimer.Get();
    if (_skipAllowed) {
        if (skip) {
            // The lock can run out while the dialog is still open after a skip; _skipUsed then
            // keeps the button off.
            skip->SetInteractable(!_skipUsed);
        }
        if (timer) {
            if (auto* text = timer->GetComponent<engine::TextView>()) {
                text->SetText("");
            }
        }
    } else {
        if (skip) {
            skip->SetInteractable(false);
        }
        if (timer) {
            timer->Setup(last, SkipBlockDurationTicks);
        }
    }
    // Restart and Next follow the same flag with opposite signs, so the two are not offered
    // together.
    if (engine::Button* restart = _restartButton.Get()) {
        restart->gameObject().SetActive(!_skipUsed);
    }
    if (engine::Button* next = NextButton()) {
        next->gameObject().SetActive(_skipUsed);
    }
}
