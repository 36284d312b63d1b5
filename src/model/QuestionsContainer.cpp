/*
 * Keeps the loader and the catalogue in the engine context's state and fills the catalogue on
 * first use. GetQuestions hands out a shared pointer, so a holder keeps its list alive.
 * GetProgress sets the player's progress against that list's size.
 */
#include "model/QuestionsContainer.h"

#include "engine/Context.h"
#include "model/JsonFileQuestionLoader.h"
#include "model/Progress.h"

namespace {
// One run's catalogue and loader.
struct Catalogue {
    std::unique_ptr<IQuestionLoader> loader = std::make_unique<JsonFileQuestionLoader>();
    QuestionsContainer::QuestionList questions;
};

std::unique_ptr<IQuestionLoader>& Loader() {
    return engine::ContextState<Catalogue>().loader;
}

QuestionsContainer::QuestionList& Questions() {
    return engine::ContextState<Catalogue>().questions;
}
}  // namespace

QuestionsContainer::QuestionList QuestionsContainer::GetQuestions() {
    LoadQuestionsIfNeeded();
    return Questions();
}

float QuestionsContainer::GetProgress() {
    const auto questions = GetQuestions();
    const auto lastQuestion = Progress::QuestionIndex();
    if (questions->empty()) {
        return 1.0f;
    }
    // Index 3 of 12 gives 0.25; integer division would give 0.
    return static_cast<float>(lastQuestion) / static_cast<float>(questions->size());
}

IQuestionLoader& QuestionsContainer::QuestionLoader() {
    return *Loader();
}

void QuestionsContainer::SetQuestionLoader(std::unique_ptr<IQuestionLoader> loader) {
    Loader() = loader ? std::move(loader) : std::make_unique<JsonFileQuestionLoader>();
}

void QuestionsContainer::LoadQuestionsIfNeeded() {
    if (!Questions()) {
        // Assigned only once LoadQuestions has returned, so a throw leaves the pointer null. An
        // empty list still makes a non-null pointer and is not loaded again.
        Questions() = std::make_shared<const std::vector<Question>>(Loader()->LoadQuestions());
    }
}
