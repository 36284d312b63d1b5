#pragma once

#include <string>
#include <string_view>

#include "model/Question.h"

// The text key of a question's own title over its picture. The content writes one where the
// title of the question's type would mislead (an odd one out is not "What does it make?"), so
// which questions have one is the content's choice; without it the type's title stands.
class QuestionTitle {
public:
    static constexpr std::string_view KeyPrefix = "QuestionTitle_";

    // KeyPrefix followed by the question's name.
    static std::string OwnKey(const Question& question);
};
