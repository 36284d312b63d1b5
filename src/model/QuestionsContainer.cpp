#include "model/QuestionsContainer.h"

#include "data/PrefHashedValContainer.h"
#include "model/Constants.h"
#include "model/JsonFileQuestionLoader.h"

namespace {
std::unique_ptr<IQuestionLoader>& Loader() {
    static std::unique_ptr<IQuestionLoader> loader = std::make_unique<JsonFileQuestionLoader>();
    return loader;
}

QuestionsContainer::QuestionList& Questions() {
    static QuestionsContainer::QuestionList questions;
    return questions;
}
}  // namespace

QuestionsContainer::QuestionList QuestionsContainer::GetQuestions() {
    LoadQuestionsIfNeeded();
    return Questions();
}

float QuestionsContainer::GetProgress() {
    const auto questions = GetQuestions();
    const auto lastQuestion = PrefHashedValContainer::GetInt(Constants::PrefLastQuestion)->Value();
    if (questions->empty()) {
        return 1.0f;
    }
    return static_cast<float>(lastQuestion) / static_cast<float>(questions->size());
}

IQuestionLoader& QuestionsContainer::QuestionLoader() {
    return *Loader();
}

void QuestionsContainer::SetQuestionLoader(std::unique_ptr<IQuestionLoader> loader) {
    Loader() = loader ? std::move(loader) : std::make_unique<JsonFileQuestionLoader>();
}

void QuestionsContainer::ResetForTests() {
    Questions().reset();
    SetQuestionLoader(nullptr);
}

void QuestionsContainer::LoadQuestionsIfNeeded() {
    if (!Questions()) {
        Questions() = std::make_shared<const std::vector<Question>>(Loader()->LoadQuestions());
    }
}
