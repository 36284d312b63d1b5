/*
 * Checks how a question's picture is loaded, placed, scaled, replaced and given a title. The
 * fixture puts a controller on a root object and a sprite view on its child, and joins the two. A
 * test then calls Setup with a small made-up question and reads the outcome from the view, the
 * controller's current sprite or the title's text view. The controller is kept between the calls
 * of one test, so later Setup calls also check that what the earlier ones left is replaced.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Ui.h"
#include "game/QuestionImageController.h"
#include "localization/LocalizedText.h"
#include "localization/TextHelper.h"
#include "support/EngineHarness.h"
#include "support/PictureBytes.h"
#include "support/ScopedTempDir.h"

namespace {

class QuestionImageControllerTest : public ::testing::Test {
protected:
    QuestionImageControllerTest() {
        harness.Engine().RegisterScene("Empty", [](engine::Scene&) {});
        harness.Engine().LoadSceneNow("Empty");
        engine::GameObject& root = engine::CreateObject("root");
        engine::GameObject& picture = engine::CreateObject("picture", &root);
        // The x and y of 3 match no expected place in the placement test, so a Setup that left the
        // position alone would fail there. The depth of 0.5 is the part that has to survive.
        picture.SetLocalPosition({3.0f, 3.0f, 0.5f});
        view = &picture.AddComponent<engine::SpriteView>();
        images = &root.AddComponent<QuestionImageController>();
        images->SetQuestionImage(view);
    }

    // The default sprite is a picture that loads, so a caller interested in the type alone need
    // not name one.
    static Question Of(QuestionType type, const std::string& sprite = "shadow_apple") {
        return Question("q", type, sprite, "words");
    }
    // Turns a failure into text that can be compared whole. A call that throws nothing yields "no
    // error", which fails the comparison instead of passing unnoticed.
    std::string Error(const std::function<void()>& call) {
        try {
            call();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no error";
    }

    // The view and the controller belong to the scene's objects; the two pointers below do not own
    // them and must not be used once the root object is destroyed.
    testing_support::EngineHarness harness;
    engine::SpriteView* view = nullptr;
    QuestionImageController* images = nullptr;
};

TEST_F(QuestionImageControllerTest, TheTypeChoosesPlaceAndScale) {
    struct Case {
        QuestionType type;
        float x, y, scale;
    };
    // Logic, Eyes and Missing share one place, but Missing is drawn larger: 0.92 * 1.0889 is about
    // 1.0018.
    const std::vector<Case> cases = {
        {QuestionType::Face, 0.0f, 1.96f, 1.006f},
        {QuestionType::Country, 0.0f, 1.96f, 1.006f},
        {QuestionType::Shadow, 0.0f, 1.96f, 1.006f},
        {QuestionType::Overall, 0.0f, 1.735f, 0.92f},
        {QuestionType::Logic, 0.006f, 1.86f, 0.92f},
        {QuestionType::Eyes, 0.006f, 1.86f, 0.92f},
        {QuestionType::Missing, 0.006f, 1.86f, 0.92f * 1.0889f},
    };
    // One controller goes through the rows in turn, so going from Overall to Logic, for instance,
    // must move x from 0 to 0.006 and y from 1.735 to 1.86.
    for (const Case& c : cases) {
        images->Setup(Of(c.type));
        const engine::GameObject& picture = view->gameObject();
        EXPECT_FLOAT_EQ(picture.Position().x, c.x);
        EXPECT_FLOAT_EQ(picture.Position().y, c.y);
        EXPECT_FLOAT_EQ(picture.Position().z, 0.5f);  // the view keeps its depth
        EXPECT_FLOAT_EQ(picture.LocalScale().x, c.scale);
        EXPECT_FLOAT_EQ(picture.LocalScale().y, c.scale);
        EXPECT_EQ(picture.LocalScale().z, 1.0f);
    }
    // A type without a placement is refused with an exception instead of being given some default
    // place.
    EXPECT_THROW(images->Setup(Of(static_cast<QuestionType>(9))), std::out_of_range);
}

TEST_F(QuestionImageControllerTest, APictureOf512PixelsIs512HundredthsOfAUnitWide) {
    images->Setup(Of(QuestionType::Face, "face_cat_dog"));
    const engine::SpritePtr& sprite = view->GetSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Width(), 512);
    // A hundred pixels make one unit: 512 / 100 = 5.12.
    EXPECT_FLOAT_EQ(sprite->WidthUnits(), 5.12f);
    EXPECT_FLOAT_EQ(sprite->HeightUnits(), 5.12f);
    // The view and the controller share one sprite object; the picture is not loaded once for
    // each.
    EXPECT_EQ(images->QuestionSprite(), sprite);
}

TEST_F(QuestionImageControllerTest, OnePictureIsHeldAtATimeAndTheSolvedOneReplacesIt) {
    images->Setup(Of(QuestionType::Face, "face_cat_dog"));
    // A weak pointer watches the sprite without keeping it alive, so expired() proves that nobody,
    // neither view nor controller, still holds the earlier picture.
    const std::weak_ptr<const engine::Sprite> first = images->QuestionSprite();
    images->Setup(Of(QuestionType::Shadow, "shadow_apple"));
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(view->GetSprite()->Name(), "shadow_apple");

    const std::weak_ptr<const engine::Sprite> unsolved = images->QuestionSprite();
    // The solved picture is found by adding "_ok" to the sprite name of the current question.
    images->ShowRightImage();
    EXPECT_EQ(view->GetSprite()->Name(), "shadow_apple_ok");
    EXPECT_TRUE(unsolved.expired());

    const std::weak_ptr<const engine::Sprite> solved = images->QuestionSprite();
    // The view's object is a child of this one and goes with it. The frame that follows lets the
    // destruction take place before the sprite is checked.
    engine::Destroy(images->gameObject());
    harness.Frames(1);
    EXPECT_TRUE(solved.expired());
}

TEST_F(QuestionImageControllerTest, AMissingPictureFailsWithItsPathAndShowsNothingStale) {
    images->Setup(Of(QuestionType::Shadow, "shadow_apple"));
    EXPECT_EQ(Error([&] { images->Setup(Of(QuestionType::Face, "no_such")); }),
              "[QIC] Setup : no imge found 'questions/images/no_such.jpg'");
    // The apple from the first Setup must be gone: a failed Setup leaves the view empty, not
    // showing the previous question's picture.
    EXPECT_EQ(view->GetSprite(), nullptr);

    // The solved picture of a question that has none: the picture on screen stays.
    images->Setup(Of(QuestionType::Shadow, "shadow_apple_ok"));
    // The suffix is added to a name that already ends in it, which gives "shadow_apple_ok_ok".
    // Unlike a failed Setup, this failure must not clear the view.
    EXPECT_EQ(Error([&] { images->ShowRightImage(); }),
              "[QIC] Setup : no imge found 'questions/images/shadow_apple_ok_ok.jpg'");
    EXPECT_EQ(view->GetSprite()->Name(), "shadow_apple_ok");
}

// The catalogue gives a question its own title where its type's would mislead; every other
// question, and one whose title key the table of the language being played lacks, keeps its
// type's.
TEST_F(QuestionImageControllerTest, AQuestionsOwnTitleStandsWhereTheTableHasItElseItsTypes) {
    testing_support::ScopedTempDir root("pq-titles");
    // Setup loads a picture for each question and throws without one, so the temporary root needs
    // a real image beside its language tables.
    const auto picture = testing_support::ResourceBytes("questions/images/shadow_apple.jpg");
    root.Write("questions/images/pic.jpg", std::string(picture.begin(), picture.end()));
    // One own title whose text is its key: still a text of the table.
    root.Write("languages/en/main.properties",
               "QuestionType_logic=What does it make?\nQuestionType_shadows=Whose shadow?\n"
               "Title_odd=Which one is the odd one out?\nTitle_same=Title_same\n");
    root.Write("languages/ru/main.properties",
               "QuestionType_logic=Что получится?\nQuestionType_shadows=Чья тень?\n"
               "Title_odd=Что здесь лишнее?\n");
    engine::Resources::SetRoot(root.Path());

    engine::GameObject& chip = engine::CreateObject("title", &view->gameObject());
    auto& text = chip.AddComponent<engine::TextView>();
    // The controller sets its title through the localized text, and the test reads the result from
    // the text view on the same object.
    images->SetTypeTitle(&chip.AddComponent<LocalizedText>());

    struct Case {
        const char* locale;
        QuestionType type;
        const char* titleKey;
        const char* shown;
    };
    // Title_same tells a real lookup from a comparison of the result with the key: in English the
    // text equals the key and must still be shown, while in Russian the key is absent and the
    // type's title returns.
    const std::vector<Case> cases = {
        {"en", QuestionType::Logic, "Title_odd", "Which one is the odd one out?"},
        {"en", QuestionType::Logic, "", "What does it make?"},
        {"en", QuestionType::Shadow, "", "Whose shadow?"},
        {"en", QuestionType::Shadow, "Title_odd", "Which one is the odd one out?"},
        {"en", QuestionType::Logic, "Title_same", "Title_same"},
        {"en", QuestionType::Logic, "Title_nowhere", "What does it make?"},
        {"ru", QuestionType::Logic, "Title_odd", "Что здесь лишнее?"},
        {"ru", QuestionType::Logic, "", "Что получится?"},
        {"ru", QuestionType::Logic, "Title_same", "Что получится?"},  // not in Russian
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " '" + c.titleKey + "'");
        // The language is switched before Setup, so that the title key is looked up in the table
        // of the row's locale.
        TextHelper::OnLanguageChanged(c.locale);
        images->Setup(Question("q", c.type, "pic", "words", c.titleKey));
        EXPECT_EQ(text.Text(), c.shown);
    }
}

}  // namespace
