#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameSceneFixture.h"
#include "game/ThemeGameSceneController.h"
#include "model/IGame.h"
#include "widgets/CounterText.h"

namespace {

using game_test::Q;

// The scene's controller with its coin counter and question number.
class ThemeGameSceneControllerTest : public game_test::GameSceneTest<ThemeGameSceneController> {
protected:
    ThemeGameSceneControllerTest() {
        decorate = [this](ThemeGameSceneController& scene, engine::GameObject& root) {
            engine::GameObject& moneyObject = engine::CreateObject("money", &root);
            moneyObject.AddComponent<engine::TextView>();
            money = &moneyObject.AddComponent<CounterText>();
            engine::GameObject& number = engine::CreateObject("questionNumber", &root);
            scene.SetViews(money, &number.AddComponent<engine::TextView>(), nullptr, nullptr,
                           nullptr);
        };
    }
    long Checks() const {
        return std::count_if(harness.LogLines().begin(), harness.LogLines().end(),
                             [](const std::string& line) {
                                 return line.rfind(
                                            "[ThemeGameSceneController] "
                                            "CheckAnswerAndOpenResultMenu : ",
                                            0) == 0;
                             });
    }

    CounterText* money = nullptr;
};

TEST_F(ThemeGameSceneControllerTest, ShowsTheBalanceAndTheNumberOfEachNewQuestion) {
    Start({Q("CAT"), Q("DOG"), Q("OWL")}, 1, 0);
    EXPECT_EQ(money->DisplayedValue(), 0);
    EXPECT_EQ(harness.TextOf("questionNumber"), "2");
    Controller().TryAgain();
    EXPECT_EQ(harness.TextOf("questionNumber"), "2");
    Controller().Game()->OnCurrentQuestionCompleted();
    Controller().Next();
    EXPECT_EQ(harness.TextOf("questionNumber"), "3");
}

TEST_F(ThemeGameSceneControllerTest, TheStartingCoinsAreOnTheCounterFromTheFirstFrame) {
    Start({Q("CAT")}, 0, 0);
    EXPECT_EQ(money->DisplayedValue(), 200);
}

TEST_F(ThemeGameSceneControllerTest, TheAnswerIsCheckedWhenItsLastLetterLandsAndOnlyThen) {
    Start({Q("CAT|DOG", QuestionType::Face, "face_cat_dog")});
    Controller().CheckAnswerAndOpenResultMenu();  // slots still empty: nothing
    Type(u"CATDO");
    EXPECT_EQ(Checks(), 0);
    Type(u"G");
    EXPECT_EQ(Checks(), 1);
    EXPECT_TRUE(harness.LogContains("CheckAnswerAndOpenResultMenu : CAT|DOG"));
    Controller().CheckAnswerAndOpenResultMenu();  // a filled answer is judged on every call
    EXPECT_EQ(Checks(), 2);
}

}  // namespace
