#pragma once

#include <cstdint>

#include "engine/Object.h"
#include "game/GameSceneController.h"

namespace engine {
class Button;
class TextView;
}  // namespace engine

class CounterText;
class CountdownTimer;

// The game scene's controller: the question's set-up and bindings of GameSceneController, the
// coin balance and the question number on screen, and the answer check once the answer is
// complete.
class ThemeGameSceneController : public GameSceneController {
public:
    static constexpr const char* OpenWordTimerPref = "open_word_time";
    static constexpr std::int64_t OpenWordBlockTimeTicks = 36'000'000'000;

    // The views of the scene: the coin counter, the question number, the open-word countdown
    // and its button, and the share button.
    void SetViews(CounterText* moneyText, engine::TextView* questionNumText,
                  CountdownTimer* openWordText, engine::Button* openWordButton,
                  engine::Button* shareScreenButton);

    // Judges the answer when every slot is filled; does nothing while a slot is still empty or
    // while disabled. Safe to call at any time.
    void CheckAnswerAndOpenResultMenu();

protected:
    void Start() override;
    void OnQuestionChanged(bool newQuestion) override;
    void OnAnswerFilled() override;

    engine::Handle<CounterText> _moneyText;
    engine::Handle<engine::TextView> _questionNumText;
    engine::Handle<CountdownTimer> _openWordText;
    engine::Handle<engine::Button> _openWordButton;
    engine::Handle<engine::Button> _shareScreenButton;
    // While true the answer is not judged.
    bool disabled = false;
};
