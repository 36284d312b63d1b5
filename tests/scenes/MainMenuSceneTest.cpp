/*
 * Loads the registered menu scene and checks its music, buttons, dialogs, progress bar and texts
 * against stored progress and the active language. Tests store their values first and then load
 * the menu, which reads them as it starts; a change made later reaches the open menu through a
 * broadcast or an explicit language call. The service holder outlives scene loads, so some tests
 * go to the game scene and back to see that it stays single. The stored question index doubles as
 * the number of questions solved, and that ties the progress line, the rating request and the end
 * of the game together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommonScene.h"
#include "app/Messenger.h"
#include "app/MusicPlayer.h"
#include "app/StaticContainer.h"
#include "data/PrefHashedInt.h"
#include "data/PrefHashedValContainer.h"
#include "dialogs/Dialog.h"
#include "dialogs/DialogContainer.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Ui.h"
#include "game/AnswerLettersController.h"
#include "game/GameSceneController.h"
#include "game/ThemeGameSceneController.h"
#include "localization/LocaleHelper.h"
#include "localization/LocalizedText.h"
#include "localization/TextHelper.h"
#include "model/Constants.h"
#include "model/MoneyHelper.h"
#include "model/QuestionsContainer.h"
#include "scenes/Scenes.h"
#include "support/EngineHarness.h"

namespace {
using Names = std::vector<std::string>;

// The real scenes over the real catalogue and text tables.
class MainMenuSceneTest : public ::testing::Test {
protected:
    MainMenuSceneTest() { RegisterScenes(harness.Engine()); }

    void LoadMenu() {
        harness.Engine().LoadSceneNow("MainMenu");
        harness.Frames(1);
    }
    std::string Scene() { return harness.Engine().ActiveScene()->Name(); }
    // Takes an index from 0, which is also the count solved; the catalogue's size itself means
    // that the game is finished.
    void SetQuestionIndex(int index) {
        PrefHashedValContainer::GetInt(Constants::PrefLastQuestion)->SetValue(index);
    }
    int QuestionCount() const {
        return static_cast<int>(QuestionsContainer::GetQuestions()->size());
    }

    testing_support::EngineHarness harness;
};

TEST_F(MainMenuSceneTest, CarriesTheServiceHolderAndPlaysTheMenuMusic) {
    LoadMenu();
    MusicPlayer* music = StaticContainer::MusicPlayer();
    // An ASSERT, because the lines below dereference the pointer.
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(StaticContainer::Instance()->gameObject().Name(), "StaticContainer");
    EXPECT_EQ(music->CurrentMusicName(), "music_game");
    ASSERT_NE(music->Source()->Clip(), nullptr);
    EXPECT_EQ(music->Source()->Clip()->Name(), "music_game");
    EXPECT_FLOAT_EQ(music->Source()->Volume(), 0.2f);
    EXPECT_TRUE(music->Source()->Loop());
    EXPECT_TRUE(music->Source()->IsPlaying());
    EXPECT_FALSE(harness.LogContains("audio clip missing"));

    // Loading the menu again keeps the music going and the first holder in place.
    StaticContainer* first = StaticContainer::Instance();
    // This load is only requested here; the two frames give it time to happen before the checks.
    harness.Engine().LoadScene("MainMenu");
    harness.Frames(2);
    // Compares pointers, so a new holder that merely looks the same would fail. The music pointer
    // taken earlier is used again below and relies on the first holder surviving.
    EXPECT_EQ(StaticContainer::Instance(), first);
    EXPECT_TRUE(music->Source()->IsPlaying());
}

TEST_F(MainMenuSceneTest, EachMenuButtonDoesItsOwnThing) {
    LoadMenu();
    harness.Tap("achievementsButton");
    // This button answers with a toast alone, so the dialog stack must stay empty.
    EXPECT_EQ(harness.ToastText(), "Coming soon!");
    EXPECT_EQ(harness.DialogStack(), Names{});

    harness.Tap("settingsButton");
    EXPECT_EQ(harness.Dialogs().ActiveDialogs().at(0)->gameObject().Name(), "SettingsDialog");
    harness.Tap("closeButton");
    EXPECT_EQ(harness.DialogStack(), Names{});

    harness.Tap("vkButton");
    EXPECT_EQ(engine::Application::LastOpenedURL(), "https://vk.com/picquiz_game");
    harness.Tap("fbButton");
    EXPECT_EQ(engine::Application::LastOpenedURL(), "https://www.facebook.com/picquiz.game");

    // Comes last because it leaves the menu, whose buttons the steps above need.
    harness.Tap("playButton");
    EXPECT_EQ(Scene(), "GameScreenTheme");
}

TEST_F(MainMenuSceneTest, BackQuitsTheMenuAndLeavesTheGameSceneForTheMenu) {
    LoadMenu();
    harness.PressBack();
    EXPECT_TRUE(engine::Application::QuitRequested());
    EXPECT_EQ(Scene(), "MainMenu");
    // The request stays set until cleared; without this the last quit check below would still see
    // the first press.
    engine::Application::ClearQuit();

    harness.Tap("playButton");
    ASSERT_EQ(Scene(), "GameScreenTheme");
    harness.PressBack();
    EXPECT_EQ(Scene(), "MainMenu");
    EXPECT_FALSE(engine::Application::QuitRequested());

    // The game scene's menu button goes the same way.
    harness.Tap("playButton");
    harness.Tap("menuButton");
    EXPECT_EQ(Scene(), "MainMenu");
    // The menu has been entered three times by now, and its own holder must not have piled up
    // beside the first.
    EXPECT_EQ(harness.Engine().FindObjectsOfType<StaticContainer>().size(), 1u);
}

TEST_F(MainMenuSceneTest, PlayOnAFinishedGameStaysInTheMenuWithTheGameCompletedDialog) {
    // One past the last index: with 50 questions the indices run from 0 to 49, and 50 means all
    // are solved.
    SetQuestionIndex(QuestionCount());
    // Must be stored before the menu loads, or the rating dialog would open there too and upset
    // the stack checked below.
    harness.Prefs().SetInt(Constants::PrefRated, 1);  // asked for a rating before
    LoadMenu();
    harness.Tap("playButton");
    EXPECT_EQ(Scene(), "MainMenu");
    EXPECT_EQ(harness.DialogStack(), Names{"OneButtonDialog"});
    EXPECT_EQ(harness.TextOf("SceneRoot/Canvas/OneButtonDialog/panel/title"), "You did it!");
    harness.Tap("okButton");
    EXPECT_EQ(harness.DialogStack(), Names{});
    EXPECT_EQ(Scene(), "MainMenu");
}

TEST_F(MainMenuSceneTest, FromQuestionFortyTheMenuAsksForARatingOnceEver) {
    struct Case {
        int questionIndex;
        Names firstVisit;
    };
    // Index 38 is question 39, one short of the threshold, and opens nothing; index 39 is question
    // 40 and opens the dialog.
    for (const Case& c : {Case{38, {}}, Case{39, {"RateDialog"}}}) {
        SCOPED_TRACE(c.questionIndex);
        // Both cases share one harness, so a mark left by an earlier case has to go first.
        harness.Prefs().DeleteKey(Constants::PrefRated);
        SetQuestionIndex(c.questionIndex);
        LoadMenu();
        EXPECT_EQ(harness.DialogStack(), c.firstVisit);
        // The mark is stored as soon as the dialog is shown, not when the player rates, so closing
        // it also counts as having been asked.
        EXPECT_EQ(harness.Prefs().HasKey(Constants::PrefRated), !c.firstVisit.empty());
        if (!c.firstVisit.empty()) {
            harness.PressBack();  // closed without rating
            EXPECT_EQ(Scene(), "MainMenu");
        }
        // Coming back to the menu asks again; the container says no.
        harness.Tap("playButton");
        harness.PressBack();
        ASSERT_EQ(Scene(), "MainMenu");
        harness.Frames(1);
        // For index 38 nothing is due yet; for index 39 the stored mark holds the dialog back.
        EXPECT_EQ(harness.DialogStack(), Names{});
    }
}

TEST_F(MainMenuSceneTest, ALanguageSwitchRedrawsTheMenuItsLogoAndItsOpenDialog) {
    LoadMenu();
    harness.Tap("settingsButton");
    const auto logo = [&] {
        // Looks the sprite up anew on each call, so the same lambda sees the logo before and after
        // the switch.
        return harness.Find("logo").GetComponent<engine::ImageView>()->GetSprite()->Name();
    };
    EXPECT_EQ(logo(), "logo_en");

    LocaleHelper::SwitchToNextLocale();
    // The switch changes the locale, and this call has the open scene redraw itself and its dialog
    // without a reload.
    harness.Find("SceneRoot").GetComponent<CommonScene>()->OnLanguageChanged();
    EXPECT_EQ(harness.TextOf("SceneRoot/Canvas/playButton/label"), "Играть");
    EXPECT_EQ(harness.TextOf("SceneRoot/Canvas/SettingsDialog/panel/title"), "Настройки");
    EXPECT_EQ(logo(), "logo_ru");
}

// The bar fills to the share solved with its line, says when all are solved, follows a reset
// broadcast and a language switch.
TEST_F(MainMenuSceneTest, TheProgressBarShowsTheShareSolvedInWords) {
    const int total = QuestionCount();
    // Makes 2 a true part of the whole, so that the second case below is a partly filled bar.
    ASSERT_GT(total, 2);
    LoadMenu();
    // The fill has a margin of 0.09 at both ends: a bar 3 units wide leaves 2.82, and a share of
    // one half fills 1.41.
    const float inner = harness.Find("progressBar").Width() - 2 * 0.09f;
    // The casts matter: as whole numbers, 2 divided by the total would be 0. The last case also
    // changes the wording, not just the numbers.
    const struct {
        int solved;
        float share;
        std::string line;
    } cases[] = {
        {0, 0.0f, "Solved 0 of " + std::to_string(total)},
        {2, 2.0f / static_cast<float>(total), "Solved 2 of " + std::to_string(total)},
        {total - 1, static_cast<float>(total - 1) / static_cast<float>(total),
         "Solved " + std::to_string(total - 1) + " of " + std::to_string(total)},
        {total, 1.0f,
         "All questions solved: " + std::to_string(total) + " of " + std::to_string(total)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.solved);
        SetQuestionIndex(c.solved);
        LoadMenu();
        EXPECT_EQ(harness.TextOf("progressText"), c.line);
        // TryFind, because at 0 solved the fill is expected to be absent and a null result is the
        // right answer.
        const engine::GameObject* fill = harness.TryFind("SceneRoot/Canvas/progressBar/fill");
        EXPECT_EQ(fill != nullptr, c.solved > 0) << "an empty bar draws no sliver";
        if (fill) {
            EXPECT_NEAR(fill->Width(), inner * c.share, 1e-4f);
        }
    }
    SetQuestionIndex(0);  // as a reset of the progress does, then tells everyone
    // No reload here: the broadcast alone must bring the open menu's line up to date.
    Messenger::Broadcast(Constants::BroadcastDataUpdated);
    EXPECT_EQ(harness.TextOf("progressText"), "Solved 0 of " + std::to_string(total));
    SetQuestionIndex(2);
    Messenger::Broadcast(Constants::BroadcastDataUpdated);
    // The count of 2 is already on screen, so the switch must change the words and keep the
    // number.
    LocaleHelper::SwitchToNextLocale();
    harness.Find("SceneRoot").GetComponent<CommonScene>()->OnLanguageChanged();
    EXPECT_EQ(harness.TextOf("progressText"), "Отгадано 2 из " + std::to_string(total));
}

// A stored value that fails its hash check, or keeps its hash but lies outside what the game
// writes: the menu starts as usual on the reset value, its bar included, and Play opens the
// first question with the starting coins. The log names the value and the store once.
TEST_F(MainMenuSceneTest, ATamperedOrOutOfRangeProgressStartsOverAtTheFirstQuestion) {
    // Gives the hash the game itself would store for this name and value, so that a bad value
    // passes the hash check and only the range check can turn it down.
    const auto hashOf = [](const char* name, int value) {
        PrefHashedInt written(0, "", "0", name, {});
        written.SetValue(value);
        return written.Hash();
    };
    // The first case pairs an acceptable value with a wrong hash; the other two pair a matching
    // hash with a negative value.
    const struct {
        const char* name;
        int value;
        std::string hash;
        const char* logged;
    } cases[] = {
        {"last_question", 2, "0123456789abcdef0123456789abcdef", "Hash value corrupted."},
        {"last_question", -5, hashOf("last_question", -5), "holds -5, outside 0 to "},
        {"money", -100, hashOf("money", -100), "holds -100, outside 0 to "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
        // A harness of its own for each case, filled before its first scene load, so that the game
        // meets the bad value as it starts.
        testing_support::EngineHarness run;
        RegisterScenes(run.Engine());
        // A hashed value is stored under two keys: money is kept as money_v with its hash in
        // money_h.
        run.Prefs().SetInt(std::string(c.name) + "_v", c.value);
        run.Prefs().SetString(std::string(c.name) + "_h", c.hash);
        run.Engine().LoadSceneNow("MainMenu");
        run.Frames(1);
        // In the first case an accepted value would read as 2 solved, so 0 shows that it was
        // dropped.
        EXPECT_EQ(run.TextOf("progressText"),
                  "Solved 0 of " + std::to_string(QuestionsContainer::GetQuestions()->size()));
        run.Tap("playButton");
        run.Frames(2);
        ASSERT_EQ(run.Engine().ActiveScene()->Name(), "GameScreenTheme");
        EXPECT_EQ(run.TextOf("questionNumber"), "1");
        // Slots exist only if the question was really set up, which the scene's name alone would
        // not prove.
        EXPECT_FALSE(run.Find("SceneRoot")
                         .GetComponent<ThemeGameSceneController>()
                         ->AnswerLetters()
                         ->Letters()
                         .empty());
        // In the money case this shows -100 replaced by the starting sum; in the others no money
        // was stored, and a new game's sum is expected.
        EXPECT_EQ(MoneyHelper::GetMoney(), GameSceneController::StartingMoney);
        EXPECT_FALSE(run.LogContains(" failed: ")) << "a start step failed";
        EXPECT_TRUE(run.LogContains("'" + std::string(c.name) + "' ")) << c.logged;
        EXPECT_TRUE(run.LogContains(c.logged));
        EXPECT_TRUE(run.LogContains("preference store"));
    }
}

// A key a scene names but a table lacks would show the key itself to the player.
TEST_F(MainMenuSceneTest, EveryKeyTheScenesAndTheirTemplatesNameIsInBothTables) {
    std::vector<std::string> keys;
    for (const char* scene : {"MainMenu", "GameScreenTheme"}) {
        harness.Engine().LoadSceneNow(scene);
        harness.Engine().VisitObjects(true, [&](const engine::GameObject& object) {
            // Texts without a key have nothing to look up and are skipped. A key used twice is
            // listed twice, which only repeats its check.
            if (const auto* text = object.GetComponent<LocalizedText>();
                text && !text->TextKey().empty()) {
                keys.push_back(text->TextKey());
            }
            return true;
        });
    }
    // Without this, a walk that found no keys would let the loops below pass having checked
    // nothing.
    EXPECT_GT(keys.size(), 10u);
    for (const char* locale : {"en", "ru"}) {
        // Table() holds one language at a time, so the language has to be set before its keys are
        // looked up.
        TextHelper::OnLanguageChanged(locale);
        for (const auto& key : keys) {
            EXPECT_TRUE(TextHelper::Table().contains(key)) << locale << ": " << key;
        }
    }
}

}  // namespace
