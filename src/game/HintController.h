#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Button;
}

class AnswerLettersController;
class IGame;
class IGameController;
class RandomLettersController;

// The paid hints of the game scene, on the controller's object. The game scene hands it the
// pieces of every new question; the buttons are set when the scene is authored.
class HintController : public engine::Component {
public:
    void SetButtons(engine::Button* randomLetterItem, engine::Button* firstAndLastItem,
                    engine::Button* removeRedundantItem);

    // The question's pieces, after its slots and pool are built. The objects stay owned by the
    // game scene controller on the same object, which outlives this call's question.
    void Setup(IGame& game, const std::vector<std::u16string>& localizedWords,
               RandomLettersController& randomLettersController,
               AnswerLettersController& answerLettersController, IGameController& gameController);

protected:
    IGame* _game = nullptr;
    std::vector<std::u16string> _localizedWords;
    RandomLettersController* _randomLettersController = nullptr;
    AnswerLettersController* _answerLettersController = nullptr;
    IGameController* _gameController = nullptr;
    engine::Handle<engine::Button> _randomLetterItem;
    engine::Handle<engine::Button> _firstAndLastItem;
    engine::Handle<engine::Button> _removeRedundantItem;
};
