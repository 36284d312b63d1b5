#pragma once

#include "model/IQuestionLoader.h"

// Reads the catalogue from the JSON text resource at Path:
// {"questions":[{"name":..,"questionType":"Face",..,"spriteName":..,"words":..},..]}
// An element may also hold "title", the text key of the question's own title; one that is not a
// string is passed over (the question keeps its type's title).
class JsonFileQuestionLoader final : public IQuestionLoader {
public:
    static constexpr const char* Path = "questions/model/questions";

    // Throws std::runtime_error naming the resource (and the element index) when the resource
    // is missing, not JSON or not so shaped, and std::invalid_argument for an unknown
    // "questionType".
    std::vector<Question> LoadQuestions() override;
};
