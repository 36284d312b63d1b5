#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "AuthoredSceneFixture.h"
#include "app/StaticContainer.h"
#include "data/PrefHashedValContainer.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "game/AnswerLetter.h"
#include "game/AnswerLettersController.h"
#include "game/RandomLetter.h"
#include "game/RandomLettersController.h"
#include "game/ThemeGameSceneController.h"
#include "localization/Utf.h"
#include "model/Constants.h"
#include "model/MoneyHelper.h"
#include "model/Question.h"
#include "scenes/Scenes.h"
#include "services/HouseAds.h"
#include "services/NativeShare.h"
#include "services/OverlayShareSheet.h"
#include "support/RecordingAudioDevice.h"
#include "support/ScopedEnv.h"
#include "support/ScopedTempDir.h"

namespace {

// The keyboard on the authored scenes, with the real service holder and house ads, reached
// from the menu as a player does.
class KeyboardTest : public scenes_test::AuthoredSceneTest {
protected:
    // What the slots show, a dot for an empty one.
    std::string Shown() const {
        std::u16string shown;
        for (const AnswerLetter* slot : Slots()) {
            shown += slot->Letter() == 0 ? u'.' : slot->Letter();
        }
        return Utf16ToUtf8(shown);
    }
    void Type(const std::string& text) {
        engine::Input::AddText(text);
        harness.Wait(0.15f);  // the flights land
    }
    void Key(engine::Key key) {
        engine::Input::PressKey(key);
        engine::Input::ReleaseKey(key);
        harness.Wait(0.15f);
    }
    // Types, slot by slot, the letter each empty slot needs.
    void TypeMissing() {
        for (const auto& slot : Controller().AnswerLetters()->Letters()) {
            if (slot->Letter() == 0) {
                Type(Utf16ToUtf8(std::u16string(1, slot->ReqLetter())));
            }
        }
    }
    // Taps free tiles whose letter no empty slot needs until the answer is full.
    void FillWrong() {
        std::u16string needed;
        for (const auto& slot : Controller().AnswerLetters()->Letters()) {
            needed += slot->ReqLetter();
        }
        for (const auto& tile : Controller().RandomLetters()->Letters()) {
            if (Shown().find('.') == std::string::npos) {
                return;
            }
            if (!Controller().BoundedLetters().ContainsValue(*tile) && !tile->Blocked() &&
                needed.find(tile->Letter()) == std::u16string::npos) {
                harness.Tap(tile->gameObject());
                harness.Wait(0.15f);
            }
        }
    }
    int PutSounds() const {
        return static_cast<int>(std::count_if(sounds.started.begin(), sounds.started.end(),
                                              [](const auto& s) { return s.clip == "sound_put"; }));
    }
    int Progress() const {
        return PrefHashedValContainer::GetInt(Constants::PrefLastQuestion)->Value();
    }

    RecordingAudioDevice& sounds = InstallRecordingDevice();
};

// A whole question by keyboard: lower case letters, several in one text event, Enter on the
// right answer's dialog goes on to the next question.
TEST_F(KeyboardTest, TypedLettersPlayTheAnswerAndEnterGoesOn) {
    Play();
    ASSERT_EQ(Controller().CurrentQuestion()->Name(), "shadow_apple");
    Type("ap");
    EXPECT_EQ(Shown(), "AP...");
    Type("pLE");  // P twice in a row in one event takes two tiles
    EXPECT_EQ(Shown(), "APPLE");
    EXPECT_EQ(PutSounds(), 5);
    harness.Wait(0.5f);
    ASSERT_EQ(harness.DialogStack(), std::vector<std::string>{"RightResultDialog"});
    EXPECT_EQ(Progress(), 1);
    Type("j");  // the dialog is modal: the pool beneath hears nothing
    Key(engine::Key::Enter);
    harness.Frames(2);
    EXPECT_TRUE(harness.DialogStack().empty());
    EXPECT_EQ(Controller().CurrentQuestion()->Name(), "country_japan");
    EXPECT_EQ(Shown(), ".....");
}

// Russian: Cyrillic letters of either case count as the pool's capitals.
TEST_F(KeyboardTest, CyrillicLettersTypeARussianAnswer) {
    engine::Application::SetSystemLanguage(engine::SystemLanguage::Russian);
    Play();
    Type("\xD1\x8F\xD0\xB1\xD0\xBB");                                        // "ябл"
    Type("\xD0\x9E\xD0\xBA\xD0\xBE");                                        // "Око"
    EXPECT_EQ(Shown(), "\xD0\xAF\xD0\x91\xD0\x9B\xD0\x9E\xD0\x9A\xD0\x9E");  // ЯБЛОКО
}

// Keys no free tile carries do nothing and make no sound.
TEST_F(KeyboardTest, AKeyWithNoFreeTileDoesNothing) {
    Play();
    std::map<char16_t, int> pool;
    for (const auto& tile : Controller().RandomLetters()->Letters()) {
        ++pool[tile->Letter()];
    }
    char absent = 'A';
    while (pool.count(static_cast<char16_t>(absent)) != 0) {
        ++absent;
    }
    const char16_t some = pool.begin()->first;
    const std::string usedUp(static_cast<std::size_t>(pool.begin()->second),
                             static_cast<char>(some));
    Type(usedUp);  // every tile of that letter
    const std::string before = Shown();
    const int putsBefore = PutSounds();
    for (const std::string& key :
         {std::string("7"), std::string(1, absent), std::string(1, static_cast<char>(some)),
          std::string("\xD0\x96"), std::string("\xD0\xB6"), std::string(" "), std::string("?")}) {
        Type(key);
        EXPECT_EQ(Shown(), before) << key;
    }
    EXPECT_EQ(PutSounds(), putsBefore);
}

// Backspace sends the player's letters home newest first and never a hint's.
TEST_F(KeyboardTest, BackspaceSendsHomeThePlayersLastLetterNeverAHintLetter) {
    Play();
    harness.Tap("randomLetterButton");
    Key(engine::Key::Enter);  // yes, in the hint's confirmation
    const std::string hinted = Shown();
    ASSERT_EQ(std::count(hinted.begin(), hinted.end(), '.'), 4);
    // The player fills three more slots, then takes them back: newest first, and a fourth
    // Backspace leaves the hint's letter where it is.
    std::vector<std::string> steps{hinted};
    for (int i = 0; i < 3; ++i) {
        for (const auto& slot : Controller().AnswerLetters()->Letters()) {
            if (slot->Letter() == 0) {
                Type(Utf16ToUtf8(std::u16string(1, slot->ReqLetter())));
                break;
            }
        }
        steps.push_back(Shown());
    }
    ASSERT_EQ(std::count(steps.back().begin(), steps.back().end(), '.'), 1);
    for (int i = 2; i >= 0; --i) {
        Key(engine::Key::Backspace);
        EXPECT_EQ(Shown(), steps[static_cast<std::size_t>(i)]);
    }
    Key(engine::Key::Backspace);
    EXPECT_EQ(Shown(), hinted);
    TypeMissing();
    EXPECT_EQ(Shown(), "APPLE") << "the freed tiles take their letters again";
}

// Enter and Space press a dialog's default button: yes in a confirmation, a wrong answer's
// retry; Escape still closes the top dialog.
TEST_F(KeyboardTest, EnterAndSpacePressTheTopDialogsDefaultButton) {
    Play();
    const int coins = MoneyHelper::GetMoney();
    harness.Tap("firstAndLastButton");
    Key(engine::Key::Space);
    EXPECT_TRUE(harness.DialogStack().empty());
    EXPECT_LT(MoneyHelper::GetMoney(), coins) << "the hint was bought";
    EXPECT_EQ(Shown(), "A...E");
    FillWrong();
    harness.Wait(0.2f);
    ASSERT_EQ(harness.DialogStack(), std::vector<std::string>{"WrongResultDialog"});
    Key(engine::Key::Enter);  // try again: the player's letters go home, the hint's stay
    harness.Frames(2);
    EXPECT_TRUE(harness.DialogStack().empty());
    EXPECT_EQ(Shown(), "A...E");
    harness.Tap("randomLetterButton");
    ASSERT_EQ(harness.DialogStack(), std::vector<std::string>{"TwoButtonsDialog"});
    Key(engine::Key::Escape);
    EXPECT_TRUE(harness.DialogStack().empty());
    EXPECT_EQ(harness.Engine().ActiveScene()->Name(), "GameScreenTheme");
}

// While an ad's video plays no key reaches the game, not even the back key; the share sheet
// takes the keys too, and the back key closes it without leaving the scene.
TEST_F(KeyboardTest, FullScreenViewsTakeTheKeysFirst) {
    Play();
    harness.Wait(1.0f);  // a video loads
    Type("A");           // a letter Backspace would send home
    harness.Tap("openWordButton");
    harness.Tap("yesButton");
    ASSERT_TRUE(harness.IsActive("AdVideo"));
    for (const engine::Key key :
         {engine::Key::Escape, engine::Key::Enter, engine::Key::Space, engine::Key::Backspace}) {
        Key(key);
    }
    Type("PPLE");
    EXPECT_TRUE(harness.IsActive("AdVideo"));
    EXPECT_EQ(harness.Engine().ActiveScene()->Name(), "GameScreenTheme");
    EXPECT_EQ(Shown(), "A....");
    harness.Wait(HouseAds::RunSettings().countdownSeconds);
    harness.Tap("adCloseButton");
    harness.Wait(0.5f);
    harness.PressBack();  // the right dialog the video's word opened
    ASSERT_TRUE(harness.DialogStack().empty());

    const testing_support::ScopedTempDir folder;
    const testing_support::ScopedEnv pictures("XDG_PICTURES_DIR", folder.Path().string());
    NativeShare::Install(std::make_unique<OverlayShareSheet>(folder.Path()));
    harness.Tap("shareButton");
    harness.Tap("yesButton");
    ASSERT_TRUE(harness.IsActive(OverlayShareSheet::OverlayName)) << "the share sheet";
    Key(engine::Key::Backspace);
    EXPECT_EQ(Shown(), "APPLE") << "Backspace went to the sheet";
    Key(engine::Key::Escape);
    EXPECT_FALSE(harness.IsActive(OverlayShareSheet::OverlayName));
    EXPECT_EQ(harness.Engine().ActiveScene()->Name(), "GameScreenTheme");
}

// A video over a dialog: Enter and Space, which press the dialog's default button, stay with
// the video.
TEST_F(KeyboardTest, AVideoOverADialogKeepsItsDefaultButtonFromTheKeys) {
    Play();
    harness.Wait(1.0f);  // a video loads
    FillWrong();
    harness.Wait(0.2f);
    ASSERT_EQ(harness.DialogStack(), std::vector<std::string>{"WrongResultDialog"});
    const std::string judged = Shown();
    harness.Tap("skipButton");
    harness.Tap("yesButton");
    ASSERT_TRUE(harness.IsActive("AdVideo"));
    for (const engine::Key key : {engine::Key::Enter, engine::Key::Space, engine::Key::Backspace}) {
        Key(key);
    }
    harness.Frames(2);
    EXPECT_TRUE(harness.IsActive("AdVideo"));
    EXPECT_EQ(harness.DialogStack(), std::vector<std::string>{"WrongResultDialog"})
        << "Try again was pressed behind the video";
    EXPECT_EQ(Shown(), judged);
}

}  // namespace
