#pragma once

#include <string>

#include "model/Question.h"
#include "model/QuestionType.h"

class ModelUtils {
public:
    // The text key that names a question type; std::out_of_range naming the argument for a
    // value outside the enumeration.
    static std::string GetNameTextKey(QuestionType questionType);
    // The text key of the title a question is shown and shared with: its own title key
    // (Question::TitleKey) where it has one and the current text table holds it, else its
    // type's name.
    static std::string GetTitleTextKey(const Question& question);
};
