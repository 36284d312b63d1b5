#include "model/Question.h"

#include <utility>

Question::Question(std::string name, QuestionType type, std::string spriteName, std::string words)
    : _name(std::move(name)),
      _type(type),
      _spriteName(std::move(spriteName)),
      _words(std::move(words)) {}

bool Question::IsOneLine() const {
    QuestionTypeName(_type);  // throws for a number outside the enumeration
    return _type != QuestionType::Face;
}
