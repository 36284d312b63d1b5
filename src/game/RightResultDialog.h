#pragma once

#include "game/ResultDialog.h"

// The result of a right answer: the coins fly to the counter; Next goes on.
class RightResultDialog final : public ResultDialog {
public:
    // The game has moved on already: the number shown is the question just answered.
    void Setup(std::shared_ptr<IGame> game, int prevMoney, int updatedMoney,
               const AnswerLetters& letters) override;
};
