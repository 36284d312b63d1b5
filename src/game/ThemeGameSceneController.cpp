/*
 * Takes a filled answer from its slots to a stored outcome and then to a result dialog. The typed
 * words are compared with the localized answer, and the number of differences picks the path: 0 is
 * right, 1 is near, more is wrong. Each path writes its outcome first, and only a successful write
 * opens the dialog and colours the slots. `disabled` and `_solvedQuestion` keep a solved answer
 * from being judged a second time. Apart from that, a stored start time decides whether the
 * open-word offer can be used, and the balance view follows a broadcast.
 */
#include "game/ThemeGameSceneController.h"

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CommonScene.h"
#include "app/Messenger.h"
#include "app/MusicPlayer.h"
#include "app/SoundPlayer.h"
#include "app/StaticContainer.h"
#include "dialogs/DialogContainer.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "game/AnswerLettersController.h"
#include "game/HintController.h"
#include "game/OutcomeNotSaved.h"
#include "game/QuestionImageController.h"
#include "game/StringUtils.h"
#include "localization/Utf.h"
#include "model/Constants.h"
#include "model/IGame.h"
#include "model/MoneyHelper.h"
#include "model/OfferLock.h"
#include "model/Progress.h"
#include "model/Question.h"
#include "services/AdsHelper.h"
#include "widgets/CountdownTimer.h"
#include "widgets/CounterText.h"

namespace {
// Turns a scene without a container into an exception, so callers can use the reference without a
// null check.
DialogContainer& Dialogs() {
    DialogContainer* dialogs = DialogContainer::Find();
    if (!dialogs) {
        throw std::logic_error("[ThemeGameSceneController] the scene has no dialog container");
    }
    return *dialogs;
}
}  // namespace

// The views are kept as handles and checked at each use, so a view that is null or already
// destroyed just drops out of the updates.
void ThemeGameSceneController::SetViews(CounterText* moneyText, engine::TextView* questionNumText,
                                        CountdownTimer* openWordText,
                                        engine::Button* openWordButton,
                                        engine::Button* shareScreenButton) {
    _moneyText = moneyText;
    _questionNumText = questionNumText;
    _openWordText = openWordText;
    _openWordButton = openWordButton;
    _shareScreenButton = shareScreenButton;
}

// ---------------------------------------------------------------- start and end

void ThemeGameSceneController::Start() {
    GameSceneController::Start();
    // Leaving here also leaves `_listening` false, so OnDestroy does not remove a listener that
    // was never added.
    if (!_game) {
        return;  // no catalogue: the base went back to the menu
    }
    if (MusicPlayer* music = StaticContainer::MusicPlayer()) {
        music->PlayMusic("music_game", MusicVolume);
    }
    // The callbacks capture a handle instead of `this`: if the controller is gone when one of them
    // fires, Get returns null and the call does nothing.
    const engine::Handle<ThemeGameSceneController> self(this);
    if (CountdownTimer* countdown = _openWordText.Get()) {
        _countdownToken = countdown->AddCountDownHandler([self] {
            if (ThemeGameSceneController* scene = self.Get()) {
                scene->UpdateWatchVideoState();
            }
        });
    }
    if (engine::Button* openWord = _openWordButton.Get()) {
        openWord->AddListener([self] {
            if (ThemeGameSceneController* scene = self.Get()) {
                scene->WatchVideoToOpenWord();
            }
        });
    }
    if (engine::Button* share = _shareScreenButton.Get()) {
        share->AddListener([self] {
            if (ThemeGameSceneController* scene = self.Get()) {
                scene->ShareScreenshot();
            }
        });
    }
    UpdateWatchVideoState();
    if (CounterText* money = _moneyText.Get()) {
        money->SetRealValue(MoneyHelper::GetMoney(), false);
    }
    // OnDestroy names the same broadcast, object and method to take this listener off again;
    // change the two calls together.
    Messenger::AddListener(Constants::BroadcastDataUpdated,
                           OnBroadcast(this, &ThemeGameSceneController::OnDataUpdated));
    _listening = true;
}

void ThemeGameSceneController::OnDestroy() {
    if (_listening) {
        _listening = false;
        Messenger::RemoveListener(Constants::BroadcastDataUpdated,
                                  OnBroadcast(this, &ThemeGameSceneController::OnDataUpdated));
    }
    GameSceneController::OnDestroy();
}

// Uses `_game` unchecked, so a new question may be announced only while a game exists.
void ThemeGameSceneController::OnQuestionChanged(bool newQuestion) {
    if (!newQuestion) {
        return;  // a retry keeps the hints used and the number
    }
    if (HintController* hints = _hintController.Get()) {
        hints->ResetUsages();
    }
    if (auto* number = _questionNumText.Get()) {
        number->SetText(std::to_string(_game->GetQuestionNumber()));
    }
}

void ThemeGameSceneController::OnAnswerFilled() {
    CheckAnswerAndOpenResultMenu();
}

// ---------------------------------------------------------------- judging

void ThemeGameSceneController::CheckAnswerAndOpenResultMenu() {
    // A letter returned by GetNextAnswerLetter is a slot still to be filled, so any result but
    // null means the answer is incomplete.
    if (disabled || !_answerLettersController || !_question || GetNextAnswerLetter()) {
        return;
    }
    const std::vector<std::u16string> typed = _answerLettersController->GetInputWords();
    // Compared by address, and before any counting, so that a repeat neither adds to the input
    // count nor writes an outcome.
    if (_question == _solvedQuestion) {
        engine::Debug::Log("[ThemeGameSceneController] CheckAnswerAndOpenResultMenu : " +
                           Utf16ToUtf8(StringUtils::Join(u"|", typed)) + ", solved already");
        ShowSolvedResultAgain();
        return;
    }
    // An answer that is not on one line may start at any of its words: typed {"B", "A"} against
    // {"A", "B"} has 0 differences at shift 1. Only rotations count, not every order: {"B", "A",
    // "C"} against {"A", "B", "C"} has at least 2 and is wrong.
    const bool shiftAllowed = !_question->IsOneLine();
    const int differences = StringUtils::GetDiffCount(typed, _localizedWords, shiftAllowed);
    engine::Debug::Log("[ThemeGameSceneController] CheckAnswerAndOpenResultMenu : " +
                       Utf16ToUtf8(StringUtils::Join(u"|", typed)) + ", " +
                       std::to_string(differences) + " differences");
    if (differences == 0) {
        StartCoroutine(OnRightAnswer());
    } else if (differences == 1) {
        StartCoroutine(OnNormAnswer());
    } else {
        OnWrongAnswer();
    }
}

// Not a coroutine itself: it hands the routine of OnSolvedAnswer on to StartCoroutine.
engine::Routine ThemeGameSceneController::OnRightAnswer() {
    return OnSolvedAnswer(true);
}

engine::Routine ThemeGameSceneController::OnNormAnswer() {
    return OnSolvedAnswer(false);
}

engine::Routine ThemeGameSceneController::OnSolvedAnswer(bool right) {
    PlaySound(right ? "sound_correctly" : "sound_draw");
    QuestionImageController* image = _questionImageController.Get();
    if (_question->Type() == QuestionType::Missing) {
        // Set before the wait below, during which the player could otherwise have the same answer
        // judged again.
        disabled = true;
        // The answer is judged with or without its solved picture.
        try {
            if (image) {
                image->ShowRightImage();
            }
        } catch (const std::exception& e) {
            engine::Debug::Log(std::string("[ThemeGameSceneController] ") +
                               (right ? "OnRightAnswer" : "OnNormAnswer") + " : " + e.what());
        }
        co_await engine::WaitSeconds{SolvedPictureSeconds};
        // No other co_await follows, so the routine runs from here to `_solvedQuestion` without a
        // pause in which the answer could be judged again.
        disabled = false;
    }
    Progress::Coins coins;
    if (right) {
        _game->AddInputCharsCount(static_cast<int>(_answerLettersController->Letters().size()));
    }
    // The lambda captures locals by reference, which works because WriteOutcome runs it before
    // returning and does not keep it.
    if (!WriteOutcome(right ? "OnRightAnswer" : "OnNormAnswer", [&] {
            // A near answer counts as solved, and earns nothing.
            coins = Progress::Solve(*_game, right ? _game->GetInputCharsCount() : 0);
        })) {
        // Only a Missing question has had its picture changed above, so only that one needs its
        // question picture back.
        if (image && _question->Type() == QuestionType::Missing) {
            Unsolved(*image);
        }
        co_return;
    }
    // The game has moved past it: filling its slots again shows this result again.
    _solvedQuestion = _question;
    // Remembered because ShowSolvedResultAgain has to choose between the two dialogs without
    // judging again.
    _solvedRight = right;
    if (right) {
        Dialogs().OpenRightAnswerDialog(_game, coins.prevMoney, coins.updatedMoney, SlotList());
        ColourSlots(AnswerLetter::State::Right);
    } else {
        // The old balance is given twice, so the dialog sees no coins won and sends no tokens.
        Dialogs().OpenNormAnswerDialog(_game, coins.prevMoney, coins.prevMoney, SlotList());
        ColourNearSlots();
    }
}

void ThemeGameSceneController::OnWrongAnswer() {
    PlaySound("sound_game_over");
    _game->AddInputCharsCount(static_cast<int>(_answerLettersController->Letters().size()));
    Progress::Coins coins;
    // The count is read after this attempt was added. A count of 5 gives 2.5, cut to a charge of
    // 2; a count of 1 costs nothing.
    if (!WriteOutcome("OnWrongAnswer", [&] {
            // The balance stops at 0.
            coins = Progress::Charge(WrongAnswerCharge(_game->GetInputCharsCount()));
        })) {
        return;
    }
    Dialogs().OpenWrongAnswerDialog(_game, coins.prevMoney, coins.updatedMoney, SlotList());
    ColourSlots(AnswerLetter::State::Wrong);
}

bool ThemeGameSceneController::WriteOutcome(const char* operation,
                                            const std::function<void()>& write) {
    // Only a store error becomes `false`; an exception of another type passes through to the
    // caller.
    try {
        write();
        return true;
    } catch (const engine::PreferenceStoreError& e) {
        // The store has taken none of it: the question is where it was, its letters stay in
        // their slots, and the same answer is judged again once a letter is put back.
        ShowOutcomeNotSaved(std::string("[ThemeGameSceneController] ") + operation, e);
        return false;
    }
}

// A failure to restore the picture is only logged, so it does not escape into the routine that is
// just ending after the failed save.
void ThemeGameSceneController::Unsolved(QuestionImageController& image) {
    try {
        image.Setup(*_question);
    } catch (const std::exception& e) {
        engine::Debug::Log(std::string("[ThemeGameSceneController] Unsolved : ") + e.what());
    }
}

// Nothing is written here. The present balance serves as both old and new, for example 40 and 40,
// so no coins fly to the counter.
void ThemeGameSceneController::ShowSolvedResultAgain() {
    const int money = MoneyHelper::GetMoney();
    if (_solvedRight) {
        Dialogs().OpenRightAnswerDialog(_game, money, money, SlotList());
    } else {
        Dialogs().OpenNormAnswerDialog(_game, money, money, SlotList());
    }
}

// Destroyed slots are left out, so the list can be shorter than Letters() but keeps its order. The
// pointers are raw: build the list anew for each use instead of storing it.
IResultDialog::AnswerLetters ThemeGameSceneController::SlotList() const {
    IResultDialog::AnswerLetters letters;
    for (const auto& slot : _answerLettersController->Letters()) {
        if (AnswerLetter* answerLetter = slot.Get()) {
            letters.push_back(answerLetter);
        }
    }
    return letters;
}

void ThemeGameSceneController::ColourSlots(AnswerLetter::State state) {
    for (AnswerLetter* slot : SlotList()) {
        slot->SetLetterState(state);
        // Slots are moved in list order, so those under the same parent keep their order among
        // themselves, with the last one on top.
        slot->gameObject().SetAsLastSibling();
    }
}

// For the answer {"CAT", "DOG"} and typed {"DOT", "CAT"}, shift 0 gives 5 differences and shift 1
// gives 1, so "DOT" is paired with "DOG". The third slot becomes NormWrong and the other five
// NormRight.
void ThemeGameSceneController::ColourNearSlots() {
    const std::vector<std::u16string> typed = _answerLettersController->GetInputWords();
    const std::vector<std::u16string>& answer = _localizedWords;
    // The pairing at which the judging found the one difference.
    const int shift = _question->IsOneLine() ? 0 : StringUtils::GetMinDiffShift(typed, answer);
    const IResultDialog::AnswerLetters slots = SlotList();
    // Runs on across the words, because the slots form one flat list while the typed letters are
    // split into words.
    std::size_t slotIndex = 0;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        // One branch is a temporary, so the conditional yields a copy of the word; binding it to a
        // const reference keeps that copy alive for the whole pass.
        const std::u16string& paired =
            answer.empty() ? std::u16string()
                           : answer[(static_cast<std::size_t>(shift) + i) % answer.size()];
        for (std::size_t j = 0; j < typed[i].size() && slotIndex < slots.size(); ++j) {
            // Exact code units: a look-alike letter shows as the one that differs.
            const bool same = j < paired.size() && paired[j] == typed[i][j];
            AnswerLetter& slot = *slots[slotIndex++];
            slot.SetLetterState(same ? AnswerLetter::State::NormRight
                                     : AnswerLetter::State::NormWrong);
            slot.gameObject().SetAsLastSibling();
        }
    }
}

// The balance is read afresh instead of adding a difference, so several broadcasts in a row still
// end on the stored amount.
void ThemeGameSceneController::OnDataUpdated() {
    if (CounterText* money = _moneyText.Get()) {
        money->SetRealValue(MoneyHelper::GetMoney(), true);
    }
}

// ---------------------------------------------------------------- the open-word video

void ThemeGameSceneController::WatchVideoToOpenWord() {
    const engine::Handle<ThemeGameSceneController> self(this);
    Dialogs().OpenTwoButtonsDialog(
        "Dialog_watch_video_open_word_title", "Dialog_watch_video_open_word_body",
        [self] {
            // No video ready: nothing happens and the offer stays.
            if (AdsHelper* ads = StaticContainer::AdsHelper()) {
                // The video ends some time after the dialog's callback has returned, so the scene
                // is looked up through the handle once more.
                ads->PlayVideo([self] {
                    if (ThemeGameSceneController* scene = self.Get()) {
                        scene->OnVideoFinished();
                    }
                });
            }
        },
        nullptr);
}

void ThemeGameSceneController::OnVideoFinished() {
    if (HintController* hints = _hintController.Get()) {
        hints->OpenAllLetters();
    }
    // The lock must be stored before the update below, which reads the start time back from the
    // same preference.
    OfferLock::Lock(OpenWordTimerPref, engine::Time::UtcNowTicks());
    UpdateWatchVideoState();
}

// Works out the lock from the stored start and the present time, so leaving the scene does not
// shorten it. A lock begun at 12:00 is not over at 12:30: the button is off and the countdown
// runs. Start, the countdown's handler and a finished video all come through here, which keeps
// button, text and flag in step.
void ThemeGameSceneController::UpdateWatchVideoState() {
    const std::int64_t start = OfferLock::Start(OpenWordTimerPref);
    _openWordLocked = !OfferLock::IsOver(start, engine::Time::UtcNowTicks());
    CountdownTimer* countdown = _openWordText.Get();
    if (!_openWordLocked) {
        if (countdown) {
            if (auto* text = countdown->GetComponent<engine::TextView>()) {
                text->SetText("");
            }
        }
    } else if (countdown) {
        // Counts from the stored start and not from now; otherwise each visit to the scene would
        // show the full time again.
        countdown->Setup(start, OpenWordBlockTimeTicks);
    }
    if (engine::Button* openWord = _openWordButton.Get()) {
        openWord->SetInteractable(!_openWordLocked);
    }
}

// ---------------------------------------------------------------- sharing

void ThemeGameSceneController::ShareScreenshot() {
    const engine::Handle<ThemeGameSceneController> self(this);
    Dialogs().OpenTwoButtonsDialog(
        "ShareMessage_dialog_title", "ShareMessage_dialog_body",
        [self] {
            ThemeGameSceneController* scene = self.Get();
            // Checked when the player agrees, not when the dialog opens, because the scene or its
            // question may be gone by then.
            if (!scene || !scene->_question) {
                return;
            }
            if (auto* common = scene->GetComponent<CommonScene>()) {
                common->ShareScreenshot(*scene->_question);
            }
        },
        nullptr);
}

// Without a sound player the result is simply silent; judging does not depend on it.
void ThemeGameSceneController::PlaySound(const char* soundName) {
    if (SoundPlayer* sounds = StaticContainer::SoundPlayer()) {
        sounds->PlaySound(soundName, ResultSoundVolume, false);
    }
}
