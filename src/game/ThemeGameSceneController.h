#pragma once

#include <cstdint>
#include <functional>

#include "dialogs/IResultDialog.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "game/AnswerLetter.h"
#include "game/GameSceneController.h"
#include "model/OfferLock.h"

namespace engine {
class Button;
class TextView;
}  // namespace engine

class CounterText;
class QuestionImageController;
class CountdownTimer;

// The game scene's controller: on top of the question's set-up and bindings of
// GameSceneController it judges a complete answer (right, near or wrong), pays or charges the
// coins, colours the slots and opens the result dialog; it shows the balance and the question
// number, offers the whole word for a video once an hour, and offers to share the question.
class ThemeGameSceneController : public GameSceneController {
public:
    static constexpr const char* OpenWordTimerPref = "open_word_time";
    static constexpr std::int64_t OpenWordBlockTimeTicks = OfferLock::DurationTicks;
    static constexpr float MusicVolume = 0.1f;
    static constexpr float ResultSoundVolume = 0.5f;
    // How long a Missing question shows its solved picture before the result.
    static constexpr float SolvedPictureSeconds = 2.0f;

    // What a wrong answer costs: half the slots in single precision, truncated toward zero.
    static int WrongAnswerCharge(int inputCharsCount) {
        return static_cast<int>(static_cast<float>(inputCharsCount) * 0.5f);
    }

    // The views of the scene: the coin counter, the question number, the open-word countdown
    // and its button, and the share button.
    void SetViews(CounterText* moneyText, engine::TextView* questionNumText,
                  CountdownTimer* openWordText, engine::Button* openWordButton,
                  engine::Button* shareScreenButton);

    // Judges the answer when every slot is filled; does nothing while a slot is still empty or
    // while disabled. Safe to call at any time; each call on a complete answer judges it again.
    void CheckAnswerAndOpenResultMenu();
    // Asks the player to watch a video for the whole word.
    void WatchVideoToOpenWord();
    // Asks the player to share a screenshot of the question.
    void ShareScreenshot();

    // Read access for the headless runner and tests.
    bool Disabled() const { return disabled; }
    // True while the open-word offer is locked; the countdown shows the time left.
    bool OpenWordLocked() const { return _openWordLocked; }
    const CountdownTimer* OpenWordTimer() const { return _openWordText.Get(); }

protected:
    void Start() override;
    void OnDestroy() override;
    void OnQuestionChanged(bool newQuestion) override;
    void OnAnswerFilled() override;

    engine::Handle<CounterText> _moneyText;
    engine::Handle<engine::TextView> _questionNumText;
    engine::Handle<CountdownTimer> _openWordText;
    engine::Handle<engine::Button> _openWordButton;
    engine::Handle<engine::Button> _shareScreenButton;
    // While true the answer is not judged: the pause of a solved Missing picture.
    bool disabled = false;

private:
    void OnDataUpdated();
    void UpdateWatchVideoState();
    void OnVideoFinished();
    void OnWrongAnswer();
    void ShowSolvedResultAgain();
    engine::Routine OnNormAnswer();
    engine::Routine OnRightAnswer();
    // Both: the result sound and, for a Missing question, the solved picture for a moment;
    // then the question is done and its dialog opens. The coins come back through
    // "DataUpdated".
    engine::Routine OnSolvedAnswer(bool right);
    // Runs an outcome's write; a store that refuses it is logged and the player told, and
    // false comes back.
    bool WriteOutcome(const char* operation, const std::function<void()>& write);
    // A Missing question whose solved answer could not be saved shows its question again.
    void Unsolved(QuestionImageController& image);
    IResultDialog::AnswerLetters SlotList() const;
    // Every slot takes the state and moves to the end of its parent's children, on top.
    void ColourSlots(AnswerLetter::State state);
    void ColourNearSlots();
    static void PlaySound(const char* soundName);

    // The question a right or near answer has solved, and how. The game has moved past it, so a
    // second filling of its slots (the back key can close the result dialog and leave them
    // open) only shows that result again: paid twice, it would also pass the next question.
    const Question* _solvedQuestion = nullptr;
    bool _solvedRight = false;
    bool _listening = false;
    bool _openWordLocked = false;
    int _countdownToken = 0;
};
