#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/PrefHashedValContainer.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "game/AnswerLetter.h"
#include "game/AnswerLettersController.h"
#include "game/GameSceneController.h"
#include "game/RandomLettersController.h"
#include "localization/Utf.h"
#include "model/Constants.h"
#include "model/MoneyHelper.h"
#include "model/QuestionsContainer.h"
#include "scenes/Scenes.h"
#include "support/EngineHarness.h"
#include "support/ScopedTempDir.h"

namespace {

// The authored game scene over the real catalogue, text tables and pictures, reached from the
// menu as a player reaches it.
class GameSceneTest : public ::testing::Test {
protected:
    GameSceneTest() { RegisterScenes(harness.Engine()); }

    void Play() {
        harness.Engine().LoadSceneNow("MainMenu");
        harness.Frames(1);
        harness.Tap("playButton");
        harness.Frames(1);
    }
    std::string Scene() { return harness.Engine().ActiveScene()->Name(); }
    GameSceneController& Controller() const {
        return *harness.Find("SceneRoot").GetComponent<GameSceneController>();
    }

    testing_support::EngineHarness harness;
};

TEST_F(GameSceneTest, ShowsTheCurrentQuestionWithItsNumberCoinsAndPrices) {
    PrefHashedValContainer::GetInt(Constants::PrefLastQuestion)->SetValue(2);
    PrefHashedValContainer::GetInt(MoneyHelper::PrefMoney)->SetValue(75);
    Play();
    ASSERT_EQ(Scene(), "GameScreenTheme");
    const Question& third = (*QuestionsContainer::GetQuestions())[2];
    EXPECT_EQ(Controller().CurrentQuestion(), &third);
    EXPECT_EQ(harness.TextOf("questionNumber"), "3");
    EXPECT_EQ(harness.TextOf("money"), "75");
    EXPECT_EQ(harness.TextOf("SceneRoot/Canvas/hintBar/randomLetterButton/caption/price"), "30");
    EXPECT_EQ(harness.TextOf("SceneRoot/Canvas/hintBar/firstAndLastButton/caption/price"), "50");
    EXPECT_EQ(harness.TextOf("SceneRoot/Canvas/hintBar/removeRedundantButton/caption/price"),
              "100");
    EXPECT_EQ(harness.TextOf("SceneRoot/Canvas/hintBar/openWordButton/caption/label"), "Open word");

    // A Face question: two rows of slots, a round frame, a picture of 512 pixels.
    ASSERT_EQ(third.Type(), QuestionType::Face);
    const auto& words = Controller().LocalizedWords();
    ASSERT_EQ(words.size(), 2u);
    const auto& slots = Controller().AnswerLetters()->Letters();
    ASSERT_EQ(slots.size(), words[0].size() + words[1].size());
    EXPECT_GT(slots.front()->gameObject().Position().y, slots.back()->gameObject().Position().y);
    const engine::GameObject& picture = harness.Find("picture");
    EXPECT_FLOAT_EQ(picture.Position().y, 1.96f);
    const auto* sprite = picture.GetComponent<engine::SpriteView>();
    ASSERT_NE(sprite->GetSprite(), nullptr);
    EXPECT_EQ(sprite->GetSprite()->Name(), third.SpriteName());
    EXPECT_EQ(Controller().RandomLetters()->Letters().size(), 20u);

    // Every slot and tile lies inside the frame, clear of the bars.
    const engine::Rect hints =
        harness.Find("SceneRoot/Canvas/hintBar/randomLetterButton").WorldRect();
    for (const auto& slot : slots) {
        const engine::Rect r = slot->gameObject().WorldRect();
        EXPECT_GE(r.x, -2.8125f);
        EXPECT_LE(r.x + r.width, 2.8125f);
    }
    for (const auto& tile : Controller().RandomLetters()->Letters()) {
        const engine::Rect r = tile->gameObject().WorldRect();
        EXPECT_GE(r.x, -2.8125f);
        EXPECT_LE(r.x + r.width, 2.8125f);
        EXPECT_GT(r.y, hints.y + hints.height);
    }

    harness.Tap("menuButton");
    EXPECT_EQ(Scene(), "MainMenu");
}

TEST_F(GameSceneTest, ACatalogueThatCannotLoadLeavesTheGameInTheMenuNamingTheFile) {
    // The real resources, but a catalogue cut short.
    const testing_support::ScopedTempDir dir("picquiz-broken-catalogue");
    const std::filesystem::path real = PICQUIZ_RESOURCES_DIR;
    for (const char* folder : {"ui", "fonts", "audio", "languages"}) {
        std::filesystem::create_directory_symlink(real / folder, dir / folder);
    }
    dir.Write("questions/model/questions.json", "{\"questions\": [");
    engine::Resources::SetRoot(dir.Path());

    Play();
    EXPECT_EQ(Scene(), "MainMenu");
    EXPECT_TRUE(harness.LogContains("questions/model/questions"));

    // Reached some other way, the game scene goes back to the menu and says why.
    harness.ClearLog();
    harness.Engine().LoadSceneNow("GameScreenTheme");
    harness.Frames(2);
    EXPECT_EQ(Scene(), "MainMenu");
    EXPECT_TRUE(
        harness.LogContains("[GameSceneController] Start : the questions cannot be "
                            "loaded: "));
    EXPECT_TRUE(harness.LogContains("questions/model/questions"));
    engine::Resources::SetRoot(PICQUIZ_RESOURCES_DIR);
}

}  // namespace
