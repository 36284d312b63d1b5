#pragma once

#include <vector>

#include "model/Question.h"

// Where the question catalogue comes from.
class IQuestionLoader {
public:
    virtual ~IQuestionLoader() = default;
    // The questions in play order; throws when the catalogue cannot be read.
    virtual std::vector<Question> LoadQuestions() = 0;
};
