#pragma once

#include <string>

#include "model/QuestionType.h"

class ModelUtils {
public:
    // The text key that names a question type (in the share message); std::out_of_range naming
    // the argument for a value outside the enumeration.
    static std::string GetNameTextKey(QuestionType questionType);
};
