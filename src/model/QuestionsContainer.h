#pragma once

#include <memory>
#include <vector>

#include "model/IQuestionLoader.h"
#include "model/Question.h"

// The question catalogue, loaded once per run (engine context) at the first request and shared.
class QuestionsContainer {
public:
    using QuestionList = std::shared_ptr<const std::vector<Question>>;

    // Loads the catalogue if needed. A failed load throws and leaves nothing loaded, so the
    // next request loads again.
    static QuestionList GetQuestions();
    // last_question divided by the catalogue size (0 on a fresh install, 1 when all are done;
    // 1 for an empty catalogue, which is done from the start). Reads through the hash check.
    static float GetProgress();

    static IQuestionLoader& QuestionLoader();
    // Replaces the loader (a null one restores the JSON file loader); the loaded catalogue stays.
    static void SetQuestionLoader(std::unique_ptr<IQuestionLoader> loader);

private:
    static void LoadQuestionsIfNeeded();
};
