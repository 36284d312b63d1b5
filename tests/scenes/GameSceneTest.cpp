/*
 * Drives the registered game scene through a test harness and compares what it shows with the
 * catalogue, the stored values and the laid-out rectangles. Stored values or the resource root are
 * set first, then the scene is entered through the menu's play button, because the scene takes its
 * question from what is stored when it opens. Preferences, catalogue and resource root are reached
 * through static calls, so a test changes them without touching the scene itself. World rectangles
 * have their origin at the lower left corner with y growing upwards, which the layout checks rely
 * on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ModelUtils.h"
#include "data/PrefHashedValContainer.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "game/AnswerLetter.h"
#include "game/AnswerLettersController.h"
#include "game/GameSceneController.h"
#include "game/RandomLettersController.h"
#include "localization/TextHelper.h"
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
    // The harness member is already built when this body runs; the scenes must be registered
    // before they can be loaded by name.
    GameSceneTest() { RegisterScenes(harness.Engine()); }

    // Does not check where it ends up, since with a broken catalogue the tap leaves the menu in
    // place. Callers check Scene() themselves.
    void Play() {
        harness.Engine().LoadSceneNow("MainMenu");
        harness.Frames(1);
        harness.Tap("playButton");
        harness.Frames(1);
    }
    std::string Scene() { return harness.Engine().ActiveScene()->Name(); }
    // Dereferences the component unchecked, so call it only once the game scene is active.
    GameSceneController& Controller() const {
        return *harness.Find("SceneRoot").GetComponent<GameSceneController>();
    }

    testing_support::EngineHarness harness;
};

TEST_F(GameSceneTest, ShowsTheCurrentQuestionWithItsNumberCoinsAndPrices) {
    // The stored index counts from 0, so 2 opens the third question and the number shown is 3.
    // Both values must be stored before Play().
    PrefHashedValContainer::GetInt(Constants::PrefLastQuestion)->SetValue(2);
    PrefHashedValContainer::GetInt(MoneyHelper::PrefMoney)->SetValue(75);
    Play();
    ASSERT_EQ(Scene(), "GameScreenTheme");
    const Question& third = (*QuestionsContainer::GetQuestions())[2];
    // Compares addresses: the controller has to point at the catalogue's own element, not at an
    // equal copy.
    EXPECT_EQ(Controller().CurrentQuestion(), &third);
    EXPECT_EQ(harness.TextOf("questionNumber"), "3");
    EXPECT_EQ(harness.TextOf("money"), "75");
    // The hint buttons share the child names caption and price, so the full path is needed to pick
    // one of them.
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
    // The slots form one flat list across both words: words of 3 and 4 letters would need 7 slots.
    ASSERT_EQ(slots.size(), words[0].size() + words[1].size());
    // The first slot belongs to the first word and the last to the second, so a greater y puts the
    // first row on top.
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
    // The frame is 5.625 units wide and centred on x = 0, hence the limits of 2.8125 on either
    // side.
    for (const auto& slot : slots) {
        const engine::Rect r = slot->gameObject().WorldRect();
        EXPECT_GE(r.x, -2.8125f);
        EXPECT_LE(r.x + r.width, 2.8125f);
    }
    for (const auto& tile : Controller().RandomLetters()->Letters()) {
        const engine::Rect r = tile->gameObject().WorldRect();
        EXPECT_GE(r.x, -2.8125f);
        EXPECT_LE(r.x + r.width, 2.8125f);
        // A tile's lower edge must be above the hint button's upper edge, which is its y plus its
        // height.
        EXPECT_GT(r.y, hints.y + hints.height);
    }

    harness.Tap("menuButton");
    EXPECT_EQ(Scene(), "MainMenu");
}

// For each type's place and scale the picture and its frame are one rectangle, nothing of
// either reaches under the top bar, and the picture's corners are cut round under the frame's;
// a title inside its top edge says what kind of question it is.
TEST_F(GameSceneTest, EveryTypesPictureLinesUpWithItsFrameBelowTheTopBar) {
    const auto& questions = *QuestionsContainer::GetQuestions();
    std::vector<QuestionType> seen;
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const QuestionType type = questions[i].Type();
        // Only the first question of a type is opened; later ones of the same type add nothing and
        // are skipped.
        if (std::find(seen.begin(), seen.end(), type) != seen.end()) {
            continue;
        }
        seen.push_back(type);
        SCOPED_TRACE(std::string(QuestionTypeName(type)));
        PrefHashedValContainer::GetInt(Constants::PrefLastQuestion)->SetValue(static_cast<int>(i));
        Play();
        ASSERT_EQ(Scene(), "GameScreenTheme");
        const engine::GameObject& picture = harness.Find("picture");
        const auto* view = picture.GetComponent<engine::SpriteView>();
        const auto* frame = picture.GetComponent<engine::ImageView>();
        ASSERT_NE(view->GetSprite(), nullptr);
        ASSERT_NE(frame->GetSprite(), nullptr);
        EXPECT_EQ(frame->GetSprite()->Name(), "picture_frame");
        // The frame is drawn over the picture: views draw in their components' order.
        std::size_t viewAt = 0;
        std::size_t frameAt = 0;
        // Finds both positions by comparing addresses. With the view at 2 and the frame at 3 the
        // check reads 2 < 3; if neither matched, both would stay 0 and the check would fail.
        for (std::size_t c = 0; c < picture.Components().size(); ++c) {
            viewAt = picture.Components()[c].get() == view ? c : viewAt;
            frameAt = picture.Components()[c].get() == frame ? c : frameAt;
        }
        EXPECT_LT(viewAt, frameAt);
        const engine::Rect framed = picture.WorldRect();
        // The size the sprite covers in the world: 4 units at a scale of 0.5 give 2.
        const float width = view->GetSprite()->WidthUnits() * picture.WorldScale().x;
        const float height = view->GetSprite()->HeightUnits() * picture.WorldScale().y;
        EXPECT_NEAR(framed.width, width, 1e-4f);
        EXPECT_NEAR(framed.height, height, 1e-4f);
        // The position is the centre and the rectangle starts at a corner, so half the size is
        // taken off: centre 0 and width 2 give -1.
        EXPECT_NEAR(framed.x, picture.Position().x - width / 2, 1e-4f);
        EXPECT_NEAR(framed.y, picture.Position().y - height / 2, 1e-4f);
        const engine::Rect bar = harness.Find("topBar").WorldRect();
        // The picture may touch the bar's lower edge; the small margin absorbs float rounding.
        EXPECT_LE(framed.y + framed.height, bar.y + 1e-4f);
        // The type's title lies inside the picture's top edge.
        const engine::GameObject& title = *picture.Find("typeTitle");
        EXPECT_TRUE(title.ActiveInHierarchy());
        EXPECT_EQ(title.Find("title")->GetComponent<engine::TextView>()->Text(),
                  TextHelper::GetText(ModelUtils::GetNameTextKey(type)));
        const engine::Rect chip = title.WorldRect();
        EXPECT_GE(chip.x, framed.x);
        EXPECT_LE(chip.x + chip.width, framed.x + framed.width);
        EXPECT_LE(chip.y + chip.height, framed.y + framed.height);
        // The title's lower edge is above the picture's centre, so the whole title stays in the
        // upper half.
        EXPECT_GT(chip.y, picture.Position().y);
        // The first sample is a corner and must be transparent. The centre and a point just inside
        // the middle of the top edge must be opaque, so a mask that trimmed the whole edge would
        // fail.
        EXPECT_EQ(view->GetSprite()->AlphaAt(0.0f, 1.0f), 0.0f);
        EXPECT_EQ(view->GetSprite()->AlphaAt(0.5f, 0.5f), 1.0f);
        EXPECT_EQ(view->GetSprite()->AlphaAt(0.5f, 0.999f), 1.0f);
    }
    // Keeps the loop from passing on too little: the catalogue must hold all seven types for each
    // to have been checked.
    EXPECT_EQ(seen.size(), 7u);
}

TEST_F(GameSceneTest, ACatalogueThatCannotLoadLeavesTheGameInTheMenuNamingTheFile) {
    // The real resources, but a catalogue cut short.
    const testing_support::ScopedTempDir dir("picquiz-broken-catalogue");
    const std::filesystem::path real = PICQUIZ_RESOURCES_DIR;
    // The questions folder is left out on purpose. Were it linked too, the write below would go
    // through the link and overwrite the real catalogue.
    for (const char* folder : {"ui", "fonts", "audio", "languages"}) {
        std::filesystem::create_directory_symlink(real / folder, dir / folder);
    }
    dir.Write("questions/model/questions.json", "{\"questions\": [");
    // Must come before Play(), so that the catalogue is looked for under the broken root.
    engine::Resources::SetRoot(dir.Path());

    Play();
    EXPECT_EQ(Scene(), "MainMenu");
    EXPECT_TRUE(harness.LogContains("questions/model/questions"));

    // Reached some other way, the game scene goes back to the menu and says why.
    harness.ClearLog();
    // Loading by name bypasses the play button, so the scene's own start has to notice the
    // failure. The log was cleared first, so the messages below can only come from this attempt.
    harness.Engine().LoadSceneNow("GameScreenTheme");
    harness.Frames(2);
    EXPECT_EQ(Scene(), "MainMenu");
    EXPECT_TRUE(
        harness.LogContains("[GameSceneController] Start : the questions cannot be "
                            "loaded: "));
    EXPECT_TRUE(harness.LogContains("questions/model/questions"));
    // The root is static and outlives the fixture, so later tests need it put back. The checks
    // above are EXPECTs, which do not return early, so a failed one still reaches this line.
    engine::Resources::SetRoot(PICQUIZ_RESOURCES_DIR);
}

}  // namespace
