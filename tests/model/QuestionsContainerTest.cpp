/*
 * Runs QuestionsContainer against a three-question fixture, against deliberately broken catalogues
 * and against a loader made in a test. The resource root has to be set first, since the catalogue
 * is read at the first GetQuestions and kept from then on; a load that throws keeps nothing, which
 * lets one test try many texts in turn. ThemeGame objects share one position: they go through the
 * container's progress, which is saved in the preference store.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "data/PrefHashedValContainer.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "model/JsonFileQuestionLoader.h"
#include "model/QuestionsContainer.h"
#include "model/ThemeGame.h"
#include "support/FreshState.h"
#include "support/ScopedTempDir.h"

namespace fs = std::filesystem;

namespace {
const fs::path ThreeQuestions = fs::path(PICQUIZ_TEST_DATA_DIR) / "fixtures/catalogues/three";

// Members are built in declaration order: run_ has to come before store_, which points to the
// store it provides. tempRoot_ stays unused until a test calls UseCatalogue.
class QuestionsContainerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Resources::SetRoot(ThreeQuestions); }

    // Points the resources at a temporary folder whose catalogue holds the given text.
    void UseCatalogue(const std::string& text) {
        // The loops below call this repeatedly and rely on each text replacing the last one at the
        // same path.
        tempRoot_.Write("questions/model/questions.json", text);
        engine::Resources::SetRoot(tempRoot_.Path());
    }

    testing_support::FreshStore run_;
    engine::MemoryPreferenceStore* store_ = &run_.Store();
    testing_support::ScopedTempDir tempRoot_{"pq-catalogue"};
};

TEST_F(QuestionsContainerTest, LoadsTheCatalogueOnceInFileOrder) {
    const auto questions = QuestionsContainer::GetQuestions();
    ASSERT_EQ(questions->size(), 3u);
    EXPECT_EQ((*questions)[0].Name(), "q1");
    EXPECT_EQ((*questions)[0].Type(), QuestionType::Logic);
    EXPECT_EQ((*questions)[0].SpriteName(), "logic_1");
    EXPECT_EQ((*questions)[0].Words(), "Q_logic_1");
    EXPECT_EQ((*questions)[1].Type(), QuestionType::Face);
    EXPECT_EQ((*questions)[2].Name(), "q3");

    engine::Resources::SetRoot("/nonexistent");  // loaded once per run: no second read
    // The same pointer comes back, not just an equal list.
    EXPECT_EQ(QuestionsContainer::GetQuestions(), questions);
}

TEST_F(QuestionsContainerTest, BadCataloguesFailClearlyAndLoadAgainNextTime) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // Where the second question is at fault the first is valid, so the message has to carry index
    // 1, counted from zero. The 7 for "words" and the 3 for "questionType" show that a value of
    // the wrong type is reported like a missing one.
    const Case cases[] = {
        {"", "not JSON"},
        {"{\"questions\": [", "not JSON"},
        {"[]", "not a JSON object"},
        {"{}", "\"questions\""},
        {"{\"questions\": {}}", "\"questions\""},
        {R"({"questions": [{"name":"a","questionType":"Logic","spriteName":"s","words":"w"}, 5]})",
         "questions[1]"},
        {R"({"questions": [{"name":"a","questionType":"Logic","spriteName":"s","words":"w"},
             {"name":"b","questionType":"Logic","spriteName":"s"}]})",
         "questions[1] has no string \"words\""},
        {R"({"questions": [{"name":"a","questionType":"Logic","spriteName":"s","words":7}]})",
         "questions[0] has no string \"words\""},
        {R"({"questions": [{"name":"a","questionType":3,"spriteName":"s","words":"w"}]})",
         "questions[0] has no string \"questionType\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        UseCatalogue(c.text);
        // ADD_FAILURE records without throwing, so a catalogue that loads is reported and the loop
        // goes on. An exception that is not a runtime_error passes this catch and fails the test.
        try {
            QuestionsContainer::GetQuestions();
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("questions/model/questions"), std::string::npos) << message;
            EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
        }
    }

    // A missing file throws as well; had one of the bad texts been kept as a list, this call would
    // return it instead.
    engine::Resources::SetRoot("/nonexistent");
    EXPECT_THROW(QuestionsContainer::GetQuestions(), std::runtime_error);

    // Nothing partial stayed behind: the next request reads again.
    engine::Resources::SetRoot(ThreeQuestions);
    EXPECT_EQ(QuestionsContainer::GetQuestions()->size(), 3u);
}

// An unknown type name raises invalid_argument, a logic_error that a catch for runtime_error would
// miss, unlike the malformed texts above. " Face" shows that spaces are not trimmed either.
TEST_F(QuestionsContainerTest, QuestionTypeNamesAreCaseSensitive) {
    for (const char* type : {"face", "FACE", " Face", "Unknown"}) {
        SCOPED_TRACE(type);
        UseCatalogue(std::string(R"({"questions": [{"name":"a","questionType":"Logic",)"
                                 R"("spriteName":"s","words":"w"},{"name":"b","questionType":")") +
                     type + R"(","spriteName":"s","words":"w"}]})");
        try {
            QuestionsContainer::GetQuestions();
            ADD_FAILURE() << "loaded";
        } catch (const std::invalid_argument& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("questions/model/questions"), std::string::npos) << message;
            EXPECT_NE(message.find("questions[1]"), std::string::npos) << message;
        }
    }
}

TEST_F(QuestionsContainerTest, FreshGameStartsAtTheFirstQuestion) {
    ThemeGame game;
    EXPECT_FALSE(game.IsCompleted());
    EXPECT_EQ(game.GetQuestionNumber(), 1);
    EXPECT_EQ(game.GetQuestionsCount(), 3);
    EXPECT_EQ(game.GetCurrentQuestion().Name(), "q1");
    EXPECT_EQ(QuestionsContainer::GetProgress(), 0.0f);
    // Looking at a fresh game writes nothing to the store.
    EXPECT_TRUE(store_->Values().empty());
}

TEST_F(QuestionsContainerTest, ProgressMovesForwardIsSharedAndStopsAtTheEnd) {
    ThemeGame game;
    ThemeGame other;
    game.OnCurrentQuestionCompleted();
    EXPECT_EQ(other.GetQuestionNumber(), 2);
    EXPECT_EQ(other.GetCurrentQuestion().Name(), "q2");
    // The stored value is the zero-based index: after one completion it is 1 while
    // GetQuestionNumber says 2. A text of 32 characters is stored beside it.
    EXPECT_EQ(store_->GetInt("last_question_v", -1), 1);
    EXPECT_EQ(store_->GetString("last_question_h", "").size(), 32u);

    game.OnCurrentQuestionCompleted();
    game.OnCurrentQuestionCompleted();
    EXPECT_TRUE(game.IsCompleted());
    // Three completions of three questions give 3/3 = 1.0 and a number one past the count, 3 + 1 =
    // 4, for which there is no current question.
    EXPECT_EQ(game.GetQuestionNumber(), 4);
    EXPECT_EQ(QuestionsContainer::GetProgress(), 1.0f);
    EXPECT_THROW(game.GetCurrentQuestion(), std::out_of_range);
}

TEST_F(QuestionsContainerTest, TamperedProgressRestartsAtQuestionOne) {
    // An accepted index 2 would mean question 3. The text beside it does not match the value, so
    // the pair is rejected and the game is back at index 0.
    store_->SetInt("last_question_v", 2);
    store_->SetString("last_question_h", "0123456789abcdef0123456789abcdef");
    ThemeGame game;
    EXPECT_EQ(game.GetQuestionNumber(), 1);
    EXPECT_EQ(game.GetCurrentQuestion().Name(), "q1");
}

// The second call leaves 5, not 7 + 5 = 12, and starting a question sets the count back to 0.
TEST_F(QuestionsContainerTest, InputCharsCountIsReplacedNotAdded) {
    ThemeGame game;
    game.AddInputCharsCount(7);
    game.AddInputCharsCount(5);
    EXPECT_EQ(game.GetInputCharsCount(), 5);
    game.OnCurrentQuestionStarted();
    EXPECT_EQ(game.GetInputCharsCount(), 0);
}

TEST_F(QuestionsContainerTest, EmptyCatalogueIsCompletedFromTheStart) {
    UseCatalogue(R"({"questions": []})");
    ThemeGame game;
    EXPECT_TRUE(game.IsCompleted());
    // 0 of 0 has no quotient, so an empty catalogue counts as fully done.
    EXPECT_EQ(QuestionsContainer::GetProgress(), 1.0f);
    EXPECT_THROW(game.GetCurrentQuestion(), std::out_of_range);
}

TEST_F(QuestionsContainerTest, LoaderCanBeReplaced) {
    struct OneQuestion : IQuestionLoader {
        std::vector<Question> LoadQuestions() override {
            return {Question("only", QuestionType::Eyes, "eyes", "Q_eyes")};
        }
    };
    // The loader goes in before this test's first GetQuestions, and the container takes ownership
    // of it.
    QuestionsContainer::SetQuestionLoader(std::make_unique<OneQuestion>());
    EXPECT_EQ(QuestionsContainer::GetQuestions()->at(0).Name(), "only");
}
}  // namespace
