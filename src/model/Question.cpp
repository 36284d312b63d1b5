/*
 * Builds a question from strings moved into place and tells whether its answer stays on one line.
 */
#include "model/Question.h"

#include <utility>

Question::Question(std::string name, QuestionType type, std::string spriteName, std::string words,
                   std::string titleKey)
    : _name(std::move(name)),
      _type(type),
      _spriteName(std::move(spriteName)),
      _words(std::move(words)),
      _titleKey(std::move(titleKey)) {}

bool Question::IsOneLine() const {
    // Without this call, type 7 would count as one line, being unequal to Face.
    QuestionTypeName(_type);  // throws for a number outside the enumeration
    return _type != QuestionType::Face;
}
