/*
 * Declares the interface through which callers ask for the current question and report its start,
 * its completion, typed characters and used hints.
 */
#pragma once

#include <cstdint>

#include "model/HintType.h"
#include "model/Question.h"

// The progress through the question catalogue.
class IGame {
public:
    // Virtual so that deleting through an IGame pointer runs the implementation's destructor.
    virtual ~IGame() = default;

    virtual bool IsCompleted() = 0;
    virtual const Question& GetCurrentQuestion() = 0;
    virtual void OnCurrentQuestionStarted() = 0;
    virtual void OnCurrentQuestionCompleted() = 0;
    virtual void AddInputCharsCount(std::int32_t localizedCharsCount) = 0;
    // Counted from 1.
    virtual std::int32_t GetQuestionNumber() = 0;
    virtual std::int32_t GetQuestionsCount() = 0;
    virtual std::int32_t GetInputCharsCount() = 0;
    virtual void OnHintUsed(HintType hintType) = 0;
};
