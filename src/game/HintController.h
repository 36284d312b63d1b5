#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "model/HintType.h"

namespace engine {
class Button;
}

class AnswerLetter;
class AnswerLettersController;
class IGame;
class IGameController;
class RandomLetter;
class RandomLettersController;

// The paid hints of the game scene, on the controller's object: the three buttons, the
// confirmation of a purchase, the price check and charge, and the hints themselves. "Opening" a
// slot puts a tile with its required letter into it, locks it and colours its letter; the
// open-word video opens every open slot the same way. Each hint works once per question.
class HintController : public engine::Component {
public:
    static constexpr int MaxRandomLetterUsages = 1;
    static constexpr int MaxFirstAndLastUsages = 1;
    static constexpr int MaxRemoveRedundantUsages = 1;
    // The colours of the letters each way of opening leaves, from 8-bit channels.
    static constexpr engine::Color RandomLetterHintColor{125.0f / 255, 217.0f / 255, 26.0f / 255,
                                                         1.0f};
    static constexpr engine::Color FirstAndLastHintColor{95.0f / 255, 73.0f / 255, 191.0f / 255,
                                                         1.0f};
    static constexpr engine::Color UpgradeHintColor{1.0f, 217.0f / 255, 0.0f, 1.0f};
    static constexpr engine::Color OpenWordHintColor{248.0f / 255, 175.0f / 255, 4.0f / 255, 1.0f};

    void SetButtons(engine::Button* randomLetterItem, engine::Button* firstAndLastItem,
                    engine::Button* removeRedundantItem);

    // The question's pieces, after its slots and pool are built. The objects stay owned by the
    // game scene controller on the same object, which outlives this call's question. The usage
    // counters are left as they are: a new question resets them (ResetUsages), a retry keeps
    // them.
    void Setup(IGame& game, const std::vector<std::u16string>& localizedWords,
               RandomLettersController& randomLettersController,
               AnswerLettersController& answerLettersController, IGameController& gameController);

    void ResetUsages();
    // Each button is interactive exactly when its hint can be applied; the balance plays no part.
    void UpdateHintsState();
    // Buys and applies the hint: refused with a toast when the balance is below the price (first)
    // or the hint cannot be applied now; otherwise applied, then charged, then "DataUpdated" is
    // broadcast. std::out_of_range naming "hintType" outside the enumeration.
    void TryUseHint(HintType hintType);
    // Opens every open slot, free and without counting a use (the open-word video).
    void OpenAllLetters();
    // Opens up to `count` open slots at fixed places.
    void OpenStaticIndexLetters(int count);
    // Hides up to `count` tiles the answer does not need, taking them out of slots first.
    void ApplyRemoveRedundantHint(int count);

    // The button handlers: each asks the player to confirm, naming the price.
    void OnRandomLetterHintClicked();
    void OnFirstAndLastHintClicked();
    void OnRemoveRedundantHintClicked();

    engine::Button* RandomLetterItem() const { return _randomLetterItem.Get(); }
    engine::Button* FirstAndLastItem() const { return _firstAndLastItem.Get(); }
    engine::Button* RemoveRedundantItem() const { return _removeRedundantItem.Get(); }
    int RandomLetterUsages() const { return _randomLetterUsages; }
    int FirstAndLastUsages() const { return _firstAndLastUsages; }
    int RemoveRedundantUsages() const { return _removeRedundantUsages; }

protected:
    // Binds the three buttons.
    void Start() override;

private:
    void ApplyRandomLetterHint();
    void ApplyFirstAndLastLetterHint();
    bool RandomLetterHintCanBeApplied() const;
    bool FirstAndLastHintHintCanBeApplied() const;
    bool RemoveRedundantHintCanBeApplied() const;
    void OpenAnswerLetter(AnswerLetter& answerLetter, engine::Color color);
    // The slots, in answer order, that are neither blocked nor hidden.
    std::vector<AnswerLetter*> GetUnblockedAnswerLetters() const;
    // The open slots without the first and the last slot of the whole answer.
    std::vector<AnswerLetter*> GetMiddleAnswerLetters() const;
    // Tiles, in pool order, that are not hidden and not needed: the needed letters are taken
    // by the earliest tiles that carry them, in the pool or in a slot.
    std::vector<RandomLetter*> GetUnblockedRedundantRandomLetters() const;
    std::vector<RandomLetter*> Tiles() const;
    std::vector<AnswerLetter*> Slots() const;
    void Confirm(HintType hintType);

    engine::Handle<engine::Button> _randomLetterItem;
    engine::Handle<engine::Button> _firstAndLastItem;
    engine::Handle<engine::Button> _removeRedundantItem;
    IGame* _game = nullptr;
    std::vector<std::u16string> _localizedWords;
    std::u16string _localizedChars;
    RandomLettersController* _randomLettersController = nullptr;
    AnswerLettersController* _answerLettersController = nullptr;
    IGameController* _gameController = nullptr;
    int _randomLetterUsages = 0;
    int _firstAndLastUsages = 0;
    int _removeRedundantUsages = 0;
};
