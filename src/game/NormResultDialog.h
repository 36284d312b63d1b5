#pragma once

#include "game/ResultDialog.h"

// The result of a near answer, one letter off: it counts as solved, without coins; Next goes on.
class NormResultDialog final : public ResultDialog {
public:
    // The game has moved on already: the number shown is the question just answered.
    void Setup(std::shared_ptr<IGame> game, int prevMoney, int updatedMoney,
               const AnswerLetters& letters) override;

protected:
    // The slots cross out the letter that was off; the plate shows the word it belongs in.
    void Start() override;
};
