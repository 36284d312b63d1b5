/*
 * Maps questions to the localization keys of their names and titles without keeping state; the
 * title lookup falls back on the type lookup.
 */
#include "app/ModelUtils.h"

#include <stdexcept>

#include "localization/TextHelper.h"

std::string ModelUtils::GetNameTextKey(QuestionType questionType) {
    // The keys do not always follow the enumerator names (Face gives two_in_one), so they cannot
    // be built from them. There is no default case: an unlisted value falls through to the throw.
    switch (questionType) {
        case QuestionType::Logic:
            return "QuestionType_logic";
        case QuestionType::Country:
            return "QuestionType_country";
        case QuestionType::Eyes:
            return "QuestionType_eyes";
        case QuestionType::Face:
            return "QuestionType_two_in_one";
        case QuestionType::Shadow:
            return "QuestionType_shadows";
        case QuestionType::Missing:
            return "QuestionType_missing";
        case QuestionType::Overall:
            return "QuestionType_overall";
    }
    throw std::out_of_range("questionType: no question type " +
                            std::to_string(static_cast<int>(questionType)));
}

std::string ModelUtils::GetTitleTextKey(const Question& question) {
    const std::string& own = question.TitleKey();
    return !own.empty() && TextHelper::HasText(own) ? own : GetNameTextKey(question.Type());
}
