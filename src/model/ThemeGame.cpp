/*
 * Plays through the catalogue by a zero-based index held in the shared protected integer.
 * Completing a question advances the index; once it reaches the catalogue size, IsCompleted is
 * true and GetCurrentQuestion throws. The input character count lives only in this object and is
 * not stored.
 */
#include "model/ThemeGame.h"

#include <stdexcept>
#include <string>

#include "model/Progress.h"

// Throws when the catalogue cannot be loaded; the progress is checked as it is handed out, before
// any question is read.
ThemeGame::ThemeGame()
    : _questions(QuestionsContainer::GetQuestions()),
      _currentQuestionNumber(Progress::LastQuestion()) {}

bool ThemeGame::IsCompleted() {
    return _currentQuestionNumber->Value() >= GetQuestionsCount();
}

const Question& ThemeGame::GetCurrentQuestion() {
    const std::int32_t index = _currentQuestionNumber->Value();
    if (index < 0 || index >= GetQuestionsCount()) {
        throw std::out_of_range("[ThemeGame] GetCurrentQuestion : no question " +
                                std::to_string(index) + " in a catalogue of " +
                                std::to_string(GetQuestionsCount()));
    }
    return (*_questions)[static_cast<std::size_t>(index)];
}

void ThemeGame::OnCurrentQuestionStarted() {
    _completedCharsCount = 0;
}

void ThemeGame::OnCurrentQuestionCompleted() {
    _currentQuestionNumber->SetValue(_currentQuestionNumber->Value() + 1);
}

void ThemeGame::AddInputCharsCount(std::int32_t localizedCharsCount) {
    _completedCharsCount = localizedCharsCount;
}

std::int32_t ThemeGame::GetQuestionNumber() {
    // Index 4 is question 5; a completed catalogue of 10 gives 11.
    return _currentQuestionNumber->Value() + 1;
}

std::int32_t ThemeGame::GetQuestionsCount() {
    return static_cast<std::int32_t>(_questions->size());
}

std::int32_t ThemeGame::GetInputCharsCount() {
    return _completedCharsCount;
}

// Nothing to record here: Progress::HintUsed takes the price itself after this call.
void ThemeGame::OnHintUsed(HintType /*hintType*/) {}
