/*
 * The shared set-up comes first: `game` is moved into it, so the question number can be read only
 * through `_game` afterwards.
 */
#include "game/RightResultDialog.h"

#include "game/AnswerFeedback.h"
#include "model/IGame.h"

void RightResultDialog::Setup(std::shared_ptr<IGame> game, int prevMoney, int updatedMoney,
                              const AnswerLetters& letters) {
    ResultDialog::Setup(std::move(game), prevMoney, updatedMoney, letters);
    SetQuestionNumber(_game->GetQuestionNumber() - 1);
    if (engine::GameObject* spark = _spark.Get()) {
        answer_feedback::Burst(*spark, letters);
    }
}
