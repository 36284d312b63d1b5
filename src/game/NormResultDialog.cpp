/*
 * Extends the shared result dialog, base steps first: Setup stores the game before its question
 * number is read, and Start then shows the answer.
 */
#include "game/NormResultDialog.h"

#include "model/IGame.h"

void NormResultDialog::Setup(std::shared_ptr<IGame> game, int prevMoney, int updatedMoney,
                             const AnswerLetters& letters) {
    ResultDialog::Setup(std::move(game), prevMoney, updatedMoney, letters);
    SetQuestionNumber(_game->GetQuestionNumber() - 1);
}

void NormResultDialog::Start() {
    ResultDialog::Start();
    ShowAnswer();
}
