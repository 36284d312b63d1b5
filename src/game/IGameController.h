#pragma once

#include "game/BoundLetters.h"

class AnswerLetter;
class RandomLetter;

// What the hints need of the game scene: the bindings of pool tiles to slots, and binding and
// unbinding with the letter's flight.
class IGameController {
public:
    virtual ~IGameController() = default;

    // A copy: changing it leaves the scene's bindings as they are.
    virtual BoundLetters BoundedLetters() const = 0;
    // Throws when the slot or the tile is bound already.
    virtual void AddAnswerLetter(AnswerLetter& answerLetter, RandomLetter& randomLetter) = 0;
    // Throws when the slot is not bound.
    virtual void RemoveAnswerLetter(AnswerLetter& answerLetter) = 0;
};
