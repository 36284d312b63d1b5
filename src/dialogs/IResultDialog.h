#pragma once

#include <memory>
#include <vector>

class AnswerLetter;
class IGame;

// What the dialog container needs of a result dialog (which sits with the game, a layer
// above): its set-up before it shows.
class IResultDialog {
public:
    // The question's slots, in slot order.
    using AnswerLetters = std::vector<AnswerLetter*>;

    virtual ~IResultDialog() = default;
    // `prevMoney` and `updatedMoney` are the coin balance before and after the answer. The
    // game is shared: a video's reward may reach the dialog after the answer was judged.
    virtual void Setup(std::shared_ptr<IGame> game, int prevMoney, int updatedMoney,
                       const AnswerLetters& letters) = 0;
};
