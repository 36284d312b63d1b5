/*
 * Checks the actions CommonScene offers to a whole scene (back key, external pages, screenshot
 * sharing, language redraw), along with the text keys of the question types. The fixture loads a
 * scene with the real service holder and a root carrying CommonScene; a test then calls the
 * component or presses a key and reads the effect from the quit flag, the active scene, the last
 * opened URL or the log. Shared texts and stopped sounds are caught by recorders installed behind
 * NativeShare and the audio device. The video test builds its own scene, because it needs an ads
 * package whose video it can close itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/AppLinks.h"
#include "app/CommonScene.h"
#include "app/ModelUtils.h"
#include "app/SoundPlayer.h"
#include "app/StaticContainer.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "localization/LocaleHelper.h"
#include "localization/LocalizedText.h"
#include "localization/TextHelper.h"
#include "model/Question.h"
#include "scenes/ServiceHolder.h"
#include "services/AdsHelper.h"
#include "services/AdsPackage.h"
#include "services/NativeShare.h"
#include "services/SavingHelper.h"
#include "support/EngineHarness.h"
#include "support/RecordingAudioDevice.h"

namespace {

// Texts pile up while the anchor is overwritten, so comparing the whole vector with one expected
// text also proves that the sheet was opened exactly once.
struct RecordingShareSheet final : IShareSheet {
    void ShareScreenshot(const std::string& text, engine::Vec2 popoverAnchor) override {
        texts.push_back(text);
        anchor = popoverAnchor;
    }
    std::vector<std::string> texts;
    engine::Vec2 anchor;
};

// A scene of the service holder and a root with CommonScene, without a dialog container.
class CommonSceneTest : public ::testing::Test {
protected:
    CommonSceneTest() {
        harness.Engine().RegisterScene("Shell", [](engine::Scene&) {
            BuildServiceHolder();
            engine::CreateObject("SceneRoot").AddComponent<CommonScene>();
        });
        // Empty, but it has to be registered: the Main back action and the scene-end test both
        // load it by this name.
        harness.Engine().RegisterScene("MainMenu", [](engine::Scene&) {});
        harness.Engine().LoadSceneNow("Shell");
        harness.Frames(1);
    }
    // Looks the component up at every call and keeps no reference, so it needs SceneRoot to be
    // alive: call it before a test leaves Shell, not after.
    CommonScene& Common() { return *harness.Find("SceneRoot").GetComponent<CommonScene>(); }

    testing_support::EngineHarness harness;
    // Members are initialised in order of declaration and before the constructor body runs. The
    // harness therefore exists first, then the recorder is installed, and only then is Shell
    // loaded, so its objects already play into the recorder.
    RecordingAudioDevice& device = InstallRecordingDevice();
};

// The keys can't be derived from the enumerators' names: Face maps to "two_in_one" and Shadow to
// "shadows". That is why the table spells out every pair.
TEST(ModelUtilsTest, NamesEveryQuestionTypeAndRefusesOthers) {
    const std::vector<std::pair<QuestionType, std::string>> cases = {
        {QuestionType::Logic, "QuestionType_logic"},
        {QuestionType::Country, "QuestionType_country"},
        {QuestionType::Eyes, "QuestionType_eyes"},
        {QuestionType::Face, "QuestionType_two_in_one"},
        {QuestionType::Shadow, "QuestionType_shadows"},
        {QuestionType::Missing, "QuestionType_missing"},
        {QuestionType::Overall, "QuestionType_overall"},
    };
    for (const auto& [type, key] : cases) {
        EXPECT_EQ(ModelUtils::GetNameTextKey(type), key);
    }
    for (int outside : {-1, 7}) {
        try {
            ModelUtils::GetNameTextKey(static_cast<QuestionType>(outside));
            // Reached when no exception came; it ends the test and prints the value that was
            // accepted.
            FAIL() << outside;
        } catch (const std::out_of_range& e) {
            // Searching backwards from position 0 can match only at the very start, so 0 means
            // that the message begins with the argument's name.
            EXPECT_EQ(std::string(e.what()).rfind("questionType", 0), 0u) << e.what();
        }
    }
}

// Quit is tried first because it leaves Shell running, so the same scene can go on to the Main
// case. Main replaces the scene and has to come last.
TEST_F(CommonSceneTest, BackWithNoDialogQuitsOrOpensTheMainMenu) {
    Common().SetBackAction(CommonScene::BackAction::Quit);
    harness.PressBack();
    EXPECT_TRUE(engine::Application::QuitRequested());
    EXPECT_TRUE(harness.LogContains("[CommonScene] GoBack : Quit"));

    // The request of the first press would otherwise still be set, and the check that Main does
    // not quit would fail.
    engine::Application::ClearQuit();
    Common().SetBackAction(CommonScene::BackAction::Main);
    harness.PressBack();
    EXPECT_FALSE(engine::Application::QuitRequested());
    EXPECT_EQ(harness.Engine().ActiveScene()->Name(), "MainMenu");
    EXPECT_TRUE(harness.LogContains("[CommonScene] GoBack : Main"));
}

// The setter stands outside the try block because it takes the value unchecked; the throw comes
// from GoBack. The last two checks show that it throws before it has quit or changed the scene.
TEST_F(CommonSceneTest, ABackActionOutsideTheEnumerationIsOutOfRange) {
    Common().SetBackAction(static_cast<CommonScene::BackAction>(2));
    try {
        Common().GoBack();
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()).rfind("backAction", 0), 0u) << e.what();
    }
    EXPECT_FALSE(engine::Application::QuitRequested());
    EXPECT_EQ(harness.Engine().ActiveScene()->Name(), "Shell");
}

// The engine is asked for the latest address only, so each check must follow its own call
// directly.
TEST_F(CommonSceneTest, ExternalPagesOpenTheBuildsAddresses) {
    Common().OpenFbPage();
    EXPECT_EQ(engine::Application::LastOpenedURL(), AppLinks::FbPage());
    Common().OpenVkPage();
    EXPECT_EQ(engine::Application::LastOpenedURL(), AppLinks::VkPage());
    Common().OpenRatePage();
    EXPECT_EQ(engine::Application::LastOpenedURL(), "market://details?id=org.picquiz.game");
    // With equal addresses the checks above would pass even if the two methods opened each other's
    // page.
    EXPECT_NE(AppLinks::FbPage(), AppLinks::VkPage());
}

TEST_F(CommonSceneTest, ShareNamesTheTypeAndTheStorePageAndPointsAtTheLastTouch) {
    auto sheet = std::make_unique<RecordingShareSheet>();
    // Taken before the move, which leaves the local pointer empty. The sheet then belongs to
    // NativeShare, and the reference is good for as long as it stays installed there.
    RecordingShareSheet& shared = *sheet;
    NativeShare::Install(std::move(sheet));
    // The tap has to precede the share: its position, (1.25, -2.5), is what the sheet must receive
    // as its anchor.
    harness.TapAt(1.25f, -2.5f);
    // This question has no title of its own, so the text quotes the one of its type; for Face that
    // is "Who are these two?".
    Common().ShareScreenshot(Question("twins", QuestionType::Face, "twins", "Words_twins"));
    const std::string expected =
        "Can you help me with this one in Picture Quiz? \"Who are these two?\" " +
        AppLinks::StorePage();
    EXPECT_EQ(shared.texts, std::vector<std::string>{expected});
    EXPECT_EQ(shared.anchor, (engine::Vec2{1.25f, -2.5f}));
    EXPECT_TRUE(harness.LogContains("[CommonScene] ShareScreenshot : text='" + expected + "'"));
}

// A question with a title of its own (an odd one out is not "What does it make?") is shared
// with that title: the friend reads what the player read.
TEST_F(CommonSceneTest, ShareQuotesTheQuestionsOwnTitleWhereItHasOne) {
    const std::string own = "QuestionTitle_odd_one_out";
    // Both conditions must hold for the test to mean anything. If the key had no text, or the same
    // text as the Logic type, the result could not show which title was used.
    ASSERT_TRUE(TextHelper::HasText(own)) << "the game's texts hold the odd one out's title";
    ASSERT_NE(TextHelper::GetText(own), TextHelper::GetText("QuestionType_logic"));

    auto sheet = std::make_unique<RecordingShareSheet>();
    RecordingShareSheet& shared = *sheet;
    NativeShare::Install(std::move(sheet));
    Common().ShareScreenshot(Question("odd", QuestionType::Logic, "odd", "words_odd", own));
    EXPECT_EQ(shared.texts,
              std::vector<std::string>{"Can you help me with this one in Picture "
                                       "Quiz? \"" +
                                       TextHelper::GetText(own) + "\" " + AppLinks::StorePage()});
}

TEST_F(CommonSceneTest, MakesItsSavingObjectAndStopsTheSoundsWhenItsSceneEnds) {
    engine::GameObject& saving = harness.Find(CommonScene::SavingObjectName);
    EXPECT_NE(saving.GetComponent<SavingHelper>(), nullptr);
    // Without a parent it hangs on nothing that outlives the scene, unlike the service holder. The
    // last check of the test relies on this: the object is gone after the load.
    EXPECT_EQ(saving.Parent(), nullptr) << "an object of the scene's own";

    StaticContainer::SoundPlayer()->PlaySound("sound_click", 0.1f);
    // Read after the sound has started, so stops made before that don't count. The exact number
    // doesn't matter, only that leaving the scene adds to it.
    const int stopsBefore = device.stops;
    harness.Engine().LoadScene("MainMenu");
    harness.Frames(1);
    EXPECT_GT(device.stops, stopsBefore);
    // The sound player sits on the service holder, which survives the load, so its sources can
    // still be examined in MainMenu.
    for (const auto& source : StaticContainer::SoundPlayer()->Sources()) {
        EXPECT_FALSE(source->IsPlaying());
    }
    EXPECT_EQ(harness.TryFind(CommonScene::SavingObjectName), nullptr);
}

// A failing view must not cost the others their redraw. The broken one has a LocalizedText but no
// TextView and throws; the label behind it still turns from "Play" to "Играть", and the error
// leaves OnLanguageChanged after that.
TEST_F(CommonSceneTest, LanguageChangeRedrawsEveryViewEvenPastOneThatFails) {
    engine::GameObject& root = harness.Find("SceneRoot");
    // Hierarchy order: the broken view comes first.
    engine::CreateObject("broken", &root).AddComponent<LocalizedText>();
    engine::GameObject& label = engine::CreateObject("label", &root);
    label.AddComponent<engine::TextView>();
    label.AddComponent<LocalizedText>().SetText("Menu_play");
    engine::GameObject& hidden = engine::CreateObject("hidden", &root);
    hidden.AddComponent<engine::TextView>();
    hidden.AddComponent<LocalizedText>().SetText("Menu_play");
    // Switched off after it has received its text, so it holds the old language's "Play" and would
    // show a redraw that reached it.
    hidden.SetActive(false);
    EXPECT_EQ(label.GetComponent<engine::TextView>()->Text(), "Play");

    LocaleHelper::SetLocale("ru");
    EXPECT_THROW(Common().OnLanguageChanged(), std::logic_error);
    EXPECT_EQ(label.GetComponent<engine::TextView>()->Text(), "Играть");
    EXPECT_EQ(hidden.GetComponent<engine::TextView>()->Text(), "Play") << "only active views";
}

// A phone's ads package: its video plays in a window of its own, outside the scene, so no view
// of the game's takes the keys for it.
class NativeWindowVideo final : public ads::RewardedVideo {
public:
    // Loading completes within the call. The flag is set before the event, so a handler that asks
    // IsLoaded, or calls Show at once, finds the video ready.
    void LoadAd(const ads::AdRequest&, const std::string&) override {
        loaded_ = true;
        Loaded.Raise(*this, {});
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override {
        // One load is good for one showing: the exchange clears the flag as it reads it, and a
        // second Show without a new LoadAd raises nothing.
        if (std::exchange(loaded_, false)) {
            Opening.Raise(*this, {});
            Started.Raise(*this, {});
        }
    }
    // Show never closes the video by itself; it stays open until the test calls this, so the test
    // decides how long the back key has to wait.
    void Close() { Closed.Raise(*this, {}); }

private:
    bool loaded_ = false;
};

class NativeWindowAds final : public ads::AdsPackage {
public:
    void Initialize(const std::string&) override {}
    std::shared_ptr<ads::RewardedVideo> GetRewardedVideo() override { return video; }
    std::unique_ptr<ads::Banner> CreateBanner(const std::string&, ads::AdSize,
                                              ads::AdPosition) override {
        struct NoBanner final : ads::Banner {
            void LoadAd(const ads::AdRequest&) override {}
            void Show() override {}
            void Hide() override {}
        };
        return std::make_unique<NoBanner>();
    }
    // Every caller gets this same video, so the one AdsHelper shows is the one the test closes.
    std::shared_ptr<NativeWindowVideo> video = std::make_shared<NativeWindowVideo>();
};

// The back key during such a video neither quits nor leaves the scene: the player would lose
// the reward being watched for. Once the video is closed, it goes back again.
TEST(CommonSceneVideoTest, TheBackKeyWaitsForAVideoOutsideTheScene) {
    testing_support::EngineHarness harness;
    harness.Engine().RegisterScene("Shell", [](engine::Scene&) {
        // Put together by hand, because BuildServiceHolder would bring the HouseAds package, while
        // AdsHelper has to work with NativeWindowAds here.
        engine::GameObject& holder = engine::CreateObject("StaticContainer");
        holder.AddComponent<NativeWindowAds>();
        holder.AddComponent<AdsHelper>();
        holder.AddComponent<StaticContainer>();
        engine::CreateObject("SceneRoot")
            .AddComponent<CommonScene>()
            .SetBackAction(CommonScene::BackAction::Quit);
    });
    harness.Engine().LoadSceneNow("Shell");
    harness.Frames(1);
    auto* ads = StaticContainer::AdsHelper();
    ASSERT_NE(ads, nullptr);
    ads->PlayVideo([] {});
    // Makes sure the key press below really happens during a video. With none showing, the same
    // press would simply quit, as it does at the end.
    ASSERT_TRUE(ads->VideoShowing());

    harness.PressBack();
    EXPECT_FALSE(engine::Application::QuitRequested());
    EXPECT_FALSE(harness.LogContains("[CommonScene] GoBack : Quit"));

    harness.Find("StaticContainer").GetComponent<NativeWindowAds>()->video->Close();
    harness.PressBack();
    EXPECT_TRUE(engine::Application::QuitRequested());
    engine::Application::ClearQuit();
}

}  // namespace
