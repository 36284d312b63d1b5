#pragma once

#include "game/ResultDialog.h"

// The result of a right answer: sparks burst from the answer, the coins fly to the counter;
// Next goes on.
class RightResultDialog final : public ResultDialog {
public:
    // The inactive template of one spark, under the dialog's root: a MoveableObject with its
    // Moving, Scaling and image.
    void SetSparkTemplate(engine::GameObject* spark) { _spark = spark; }
    // The game has moved on already: the number shown is the question just answered.
    void Setup(std::shared_ptr<IGame> game, int prevMoney, int updatedMoney,
               const AnswerLetters& letters) override;

private:
    engine::Handle<engine::GameObject> _spark;
};
