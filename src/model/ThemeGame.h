#pragma once

#include <memory>

#include "data/PrefHashedInt.h"
#include "model/IGame.h"
#include "model/QuestionsContainer.h"

// The game over the whole catalogue; the progress is the protected integer last_question,
// shared with every other holder of the registry's object.
class ThemeGame final : public IGame {
public:
    ThemeGame();

    bool IsCompleted() override;
    // std::out_of_range when the game is completed (or the progress is otherwise outside the
    // catalogue).
    const Question& GetCurrentQuestion() override;
    void OnCurrentQuestionStarted() override;
    // Moves the progress on by one; the write is saved at once.
    void OnCurrentQuestionCompleted() override;
    // Replaces the recorded count.
    void AddInputCharsCount(std::int32_t localizedCharsCount) override;
    std::int32_t GetQuestionNumber() override;
    std::int32_t GetQuestionsCount() override;
    std::int32_t GetInputCharsCount() override;
    void OnHintUsed(HintType hintType) override;

private:
    QuestionsContainer::QuestionList _questions;
    std::shared_ptr<PrefHashedInt> _currentQuestionNumber;
    std::int32_t _completedCharsCount = 0;
};
