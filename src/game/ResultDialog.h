#pragma once

#include <memory>
#include <vector>

#include "dialogs/Dialog.h"
#include "dialogs/IResultDialog.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ui.h"

class AnswerLetter;
class CounterText;
class LocalizedText;
class GameSceneController;
class IGame;

// What the three result dialogs share: the number of the question played, the coin balance as
// a counter and the way back to the menu. When coins were won, one coin token per slot flies
// from its slot to the counter, and each arrival counts the counter up.
class ResultDialog : public Dialog, public IResultDialog {
public:
    static constexpr float TokenStaggerSeconds = 0.05f;
    static constexpr float TokenFlightSeconds = 1.0f;
    // The tokens land this far left of the counter, on its coin.
    static constexpr float TokenLandingOffset = 0.9f;
    static constexpr const char* AnswerKey = "Result_answer";

    // The views of the template. `moveableObject` is the inactive template of one coin token:
    // a MoveableObject with a Moving, a Scaling and an image.
    void SetViews(CounterText* moneyCounter, engine::TextView* questionNumber,
                  engine::Button* menuButton, engine::GameObject* moveableObject);
    // On to the next question; every result dialog has one (the wrong-answer dialog shows it
    // only after a skip).
    void SetNextButton(engine::Button* nextButton) { _nextButton = nextButton; }
    // The title and message of the template, and the plate that tells the answer: `answer` is a
    // text on the plate, which is hidden until the dialog shows the answer.
    void SetTextViews(LocalizedText* title, LocalizedText* message, LocalizedText* answer);

    // Sets the counter to prevMoney and, when coins were won, sends the tokens on their way.
    void Setup(std::shared_ptr<IGame> game, int prevMoney, int updatedMoney,
               const AnswerLetters& letters) override;

    // Read access for the headless runner and tests.
    const CounterText* MoneyCounter() const { return _moneyCounter.Get(); }
    const engine::TextView* QuestionNumber() const { return _questionNumber.Get(); }
    // The coin tokens still on their way.
    int TokensInFlight() const;

protected:
    // Binds the menu and next buttons; the dialogs that derive bind their own after them.
    void Start() override;
    // The answer of the question played, on its plate ("Answer: APPLE").
    void ShowAnswer();
    LocalizedText* Title() const { return _title.Get(); }
    LocalizedText* Message() const { return _message.Get(); }
    // The game scene's Next (the current question, or the end of the game), then Hide.
    void Next();
    engine::Button* NextButton() const { return _nextButton.Get(); }

    void ApplyAddedMoney(int prevMoney, int addedMoney, const AnswerLetters& letters);
    // The judged slots given to Setup that still exist, in slot order.
    std::vector<AnswerLetter*> Slots() const;
    void SetQuestionNumber(int number);
    // The game scene's controller, among the dialog's ancestors.
    GameSceneController& Controller() const;
    // Binds a button of this dialog to one of its operations; skipped once the dialog is gone.
    template <class D>
    static void Bind(engine::Button* button, D& dialog, void (D::*operation)());

    std::shared_ptr<IGame> _game;

private:
    void MoveSmile(engine::Vec3 initPosition, int number, int count);
    void GoBack();

    engine::Handle<CounterText> _moneyCounter;
    engine::Handle<engine::TextView> _questionNumber;
    engine::Handle<engine::Button> _menuButton;
    engine::Handle<engine::Button> _nextButton;
    engine::Handle<LocalizedText> _title;
    engine::Handle<LocalizedText> _message;
    engine::Handle<LocalizedText> _answer;
    engine::Handle<engine::GameObject> _moveableObject;
    std::vector<engine::Handle<engine::GameObject>> _tokens;
    std::vector<engine::Handle<AnswerLetter>> _slots;
};

template <class D>
void ResultDialog::Bind(engine::Button* button, D& dialog, void (D::*operation)()) {
    if (!button) {
        return;
    }
    button->AddListener([target = engine::Handle<D>(&dialog), operation] {
        if (D* d = target.Get()) {
            (d->*operation)();
        }
    });
}
