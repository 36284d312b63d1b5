#pragma once

#include <cstdint>

#include "game/ResultDialog.h"
#include "model/OfferLock.h"
#include "model/Progress.h"

class CountdownTimer;

// The result of a wrong answer: the counter counts down to the reduced balance; the player
// tries the same question again or, once an hour, skips it by watching a video, after which
// Next goes on.
class WrongResultDialog final : public ResultDialog {
public:
    static constexpr const char* SkipTimePref = Progress::SkipTimePref;
    static constexpr std::int64_t SkipBlockDurationTicks = OfferLock::DurationTicks;
    static constexpr const char* SkippedTitleKey = "Result_skipped_title";

    // The template's buttons and the countdown of the skip lock (a CountdownTimer on a text).
    void SetButtons(engine::Button* restartButton, engine::Button* skipButton,
                    CountdownTimer* skipTimer);
    // The number shown is the question still being played.
    void Setup(std::shared_ptr<IGame> game, int prevMoney, int updatedMoney,
               const AnswerLetters& letters) override;
    // The video's reward: the question counts as done, the skip is locked for an hour, and
    // the dialog says so and tells the answer in place of its message.
    void OnRewardedVideoFinished();
    // However the dialog goes (the back key, the menu, a skip's next), the slots it judged lose
    // the wrong look; their letters stay. A retry resets them itself.
    void Hide() override;

    bool SkipUsed() const { return _skipUsed; }
    bool SkipAllowed() const { return _skipAllowed; }
    const CountdownTimer* SkipTimer() const { return _skipTimer.Get(); }

protected:
    void Start() override;

private:
    void Restart();
    void Skip();
    void UpdateSkipState();

    engine::Handle<engine::Button> _restartButton;
    engine::Handle<engine::Button> _skipButton;
    engine::Handle<CountdownTimer> _skipTimer;
    bool _skipUsed = false;
    bool _skipAllowed = false;
};
