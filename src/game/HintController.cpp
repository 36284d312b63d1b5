#include "game/HintController.h"

#include "engine/Ui.h"

void HintController::SetButtons(engine::Button* randomLetterItem, engine::Button* firstAndLastItem,
                                engine::Button* removeRedundantItem) {
    _randomLetterItem = randomLetterItem;
    _firstAndLastItem = firstAndLastItem;
    _removeRedundantItem = removeRedundantItem;
}

void HintController::Setup(IGame& game, const std::vector<std::u16string>& localizedWords,
                           RandomLettersController& randomLettersController,
                           AnswerLettersController& answerLettersController,
                           IGameController& gameController) {
    _game = &game;
    _localizedWords = localizedWords;
    _randomLettersController = &randomLettersController;
    _answerLettersController = &answerLettersController;
    _gameController = &gameController;
}
