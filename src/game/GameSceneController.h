#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "game/BoundLetters.h"
#include "game/IGameController.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class AnswerLetter;
class AnswerLettersController;
class HintController;
class IGame;
class Question;
class QuestionImageController;
class RandomLetter;
class RandomLettersController;

// Runs the game scene: makes the game progress, gives the starting coins, sets up each
// question (picture, slots, pool, hints) and binds pool tiles to slots as the player taps them.
// The scene's own controller derives from it and judges the answers.
class GameSceneController : public engine::Component, public IGameController {
public:
    static constexpr int StartingMoney = 200;
    static constexpr float TapSoundVolume = 0.1f;

    ~GameSceneController() override;

    // The objects of the scene: the menu button, the template slot inside the answer area and
    // the template tiles of the two pool lines.
    void SetSceneObjects(engine::Button* menuButton, engine::GameObject* answerLetter,
                         engine::GameObject* randomLetter1, engine::GameObject* randomLetter2);

    BoundLetters BoundedLetters() const override { return _boundedLetters; }
    void AddAnswerLetter(AnswerLetter& answerLetter, RandomLetter& randomLetter) override;
    void RemoveAnswerLetter(AnswerLetter& answerLetter) override;

    // On to the game's current question, or the game-completed dialog when none is left.
    void Next();
    // The question on screen again: the player's letters go home, hint letters stay.
    void TryAgain();

    // Read access for the headless runner and tests; none before the start step.
    IGame* Game() const { return _game.get(); }
    const Question* CurrentQuestion() const { return _question; }
    const std::vector<std::u16string>& LocalizedWords() const { return _localizedWords; }
    const AnswerLettersController* AnswerLetters() const { return _answerLettersController.get(); }
    const RandomLettersController* RandomLetters() const { return _randomLettersController.get(); }

protected:
    GameSceneController();

    // Starts play; an override runs this first.
    void Start() override;
    // After every set-up of a question; newQuestion is false when the same one was set up again.
    virtual void OnQuestionChanged(bool newQuestion);
    // Once, at the end of the start step.
    virtual void OnGameStarted();
    // Once each time the answer becomes complete: the flight that ended has filled the last
    // slot, so every shown slot holds its tile and shows its letter. Whatever filled it last,
    // a tap, a hint or the open-word video, leads here.
    virtual void OnAnswerFilled() {}

    void SetupQuestion(const Question& question);
    // The first shown slot without a tile, in slot order; none when the answer is complete.
    AnswerLetter* GetNextAnswerLetter() const;

    // Shared: a result dialog keeps the game it reports on.
    std::shared_ptr<IGame> _game;
    const Question* _question = nullptr;  // an element of the game's catalogue
    std::vector<std::u16string> _localizedWords;
    engine::Handle<QuestionImageController> _questionImageController;
    std::unique_ptr<AnswerLettersController> _answerLettersController;
    std::unique_ptr<RandomLettersController> _randomLettersController;
    engine::Handle<HintController> _hintController;

private:
    void OnAnswerLetterClicked(engine::GameObject& answerLetterObject);
    void OnRandomLetterClicked(engine::GameObject& randomLetterObject);
    void OnLetterLanded();
    bool AnswerShown() const;
    // The scene's way back (CommonScene, on this object) to the main menu.
    void GoBack();
    // However it closes, it acts as the back key: with the dialog gone, back to the main menu.
    void OpenGameCompletedDialog();
    static void PlaySound(const std::string& soundName);

    engine::Handle<engine::Button> _menuButton;
    engine::Handle<engine::GameObject> _answerLetter;
    engine::Handle<engine::GameObject> _randomLetter1;
    engine::Handle<engine::GameObject> _randomLetter2;
    BoundLetters _boundedLetters;
};
