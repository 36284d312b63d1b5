#pragma once

#include <string>

#include "model/QuestionType.h"

// One question of the catalogue. Words is a text key whose localized text holds the answer
// words separated by Constants::WordSplitChars. TitleKey, when not empty, is the text key of
// the question's own title over its picture, for questions its type's title would mislead.
class Question {
public:
    Question(std::string name, QuestionType type, std::string spriteName, std::string words,
             std::string titleKey = {});

    const std::string& Name() const { return _name; }
    QuestionType Type() const { return _type; }
    const std::string& SpriteName() const { return _spriteName; }
    const std::string& Words() const { return _words; }
    const std::string& TitleKey() const { return _titleKey; }

    // Every type but Face keeps its answer words in order on one line.
    // std::out_of_range for a type outside the enumeration.
    bool IsOneLine() const;

private:
    std::string _name;
    QuestionType _type;
    std::string _spriteName;
    std::string _words;
    std::string _titleKey;
};
