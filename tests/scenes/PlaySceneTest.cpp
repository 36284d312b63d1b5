#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AuthoredSceneFixture.h"
#include "app/MusicPlayer.h"
#include "app/StaticContainer.h"
#include "data/PrefHashedValContainer.h"
#include "data/PrefsHelper.h"
#include "dialogs/DialogContainer.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "game/AnswerFeedback.h"
#include "game/AnswerLetter.h"
#include "game/AnswerLettersController.h"
#include "game/RandomLetter.h"
#include "game/RandomLettersController.h"
#include "game/ResultDialog.h"
#include "game/ThemeGameSceneController.h"
#include "game/WrongResultDialog.h"
#include "model/Constants.h"
#include "model/MoneyHelper.h"
#include "model/ThemeGame.h"
#include "scenes/Scenes.h"
#include "services/HouseAds.h"

namespace {

// The authored game scene with the real service holder and house ads, reached from the menu.
class PlaySceneTest : public scenes_test::AuthoredSceneTest {
protected:
    // Taps, for each slot in turn, a free tile with its letter or, when `wrong`, without it.
    void Fill(bool wrong) {
        for (AnswerLetter* slot : Slots()) {
            const auto bound = Controller().BoundedLetters();
            for (const auto& tile : Controller().RandomLetters()->Letters()) {
                if ((tile->Letter() == slot->ReqLetter()) != wrong && !tile->Blocked() &&
                    !bound.ContainsValue(*tile)) {
                    harness.Tap(tile->gameObject());
                    harness.Wait(0.15f);
                    break;
                }
            }
        }
    }
    bool Interactable(const std::string& name) const {
        return harness.Find(name).GetComponent<engine::Button>()->Interactable();
    }
    // Plays a video to its reward and closes it.
    void WatchVideo() {
        ASSERT_TRUE(harness.IsActive("AdVideo"));
        harness.Wait(HouseAds::RunSettings().countdownSeconds + 0.1f);
        harness.Tap("adCloseButton");
        harness.Frames(1);
        EXPECT_FALSE(harness.IsActive("AdVideo"));
    }
};

TEST_F(PlaySceneTest, TheGameSceneStartsItsMusic) {
    Play();
    EXPECT_EQ(StaticContainer::MusicPlayer()->CurrentMusicName(), "music_game");
}

// The video opens every letter; the answer is judged right; the offer is locked for the hour,
// across the next question, with its countdown running.
TEST_F(PlaySceneTest, TheOpenWordVideoOpensTheAnswerAndLocksTheOffer) {
    Play();
    harness.Wait(1.0f);  // a video is ready half a second after the start
    harness.Tap("openWordButton");
    harness.Tap("yesButton");
    const std::int64_t shownAt = harness.NowTicks();
    WatchVideo();
    harness.Wait(0.5f);
    EXPECT_EQ(harness.DialogStack(), std::vector<std::string>{"RightResultDialog"});
    for (AnswerLetter* slot : Slots()) {
        EXPECT_TRUE(slot->Blocked());
        EXPECT_EQ(slot->Letter(), slot->ReqLetter());
    }
    const std::int64_t stored = PrefsHelper::GetTime(ThemeGameSceneController::OpenWordTimerPref);
    EXPECT_GT(stored, shownAt);
    EXPECT_LE(stored, harness.NowTicks());

    harness.Tap("nextButton");
    harness.Frames(2);
    EXPECT_EQ(Controller().Game()->GetQuestionNumber(), 2);
    EXPECT_FALSE(Interactable("openWordButton"));
    EXPECT_EQ(harness.TextOf("openWordCountdown").substr(0, 3), "59:");
}

// The back key while a video plays goes to the video, not to the scene under it: the game
// scene and its dialogs stay, and the reward still comes.
TEST_F(PlaySceneTest, TheBackKeyUnderAVideoLeavesTheSceneAsItIs) {
    Play();
    harness.Wait(1.0f);
    harness.Tap("openWordButton");
    harness.Tap("yesButton");
    harness.PressBack();
    EXPECT_TRUE(harness.IsActive("openWordButton")) << "still the game scene";
    WatchVideo();
    harness.Wait(0.5f);
    EXPECT_EQ(harness.DialogStack(), std::vector<std::string>{"RightResultDialog"});

    // A skip's video over the wrong answer's dialog: the dialog stays under it.
    harness.Tap("nextButton");
    harness.Frames(1);
    Fill(true);
    harness.Wait(1.0f);
    harness.Tap("skipButton");
    harness.Tap("yesButton");
    harness.PressBack();
    EXPECT_EQ(harness.DialogStack(), std::vector<std::string>{"WrongResultDialog"});
    WatchVideo();
    EXPECT_EQ(PrefHashedValContainer::GetInt(Constants::PrefLastQuestion)->Value(), 2);
    harness.PressBack();
    EXPECT_TRUE(harness.DialogStack().empty()) << "the key works again once the video is closed";
}

// Asked before any video has loaded: nothing shows, nothing opens, the offer stays.
TEST_F(PlaySceneTest, TheOpenWordOfferWithNoVideoReadyDoesNothing) {
    Play();
    harness.Tap("openWordButton");
    harness.Tap("yesButton");
    harness.Wait(1.0f);
    EXPECT_FALSE(harness.IsActive("AdVideo"));
    EXPECT_TRUE(Interactable("openWordButton"));
    EXPECT_FALSE(harness.Prefs().HasKey(ThemeGameSceneController::OpenWordTimerPref));
    for (AnswerLetter* slot : Slots()) {
        EXPECT_EQ(slot->Letter(), 0);
    }
}

// A wrong answer skipped by video: the question counts as done, next takes its place.
TEST_F(PlaySceneTest, AWrongAnswerIsSkippedByVideo) {
    Play();
    Fill(true);
    ASSERT_EQ(harness.DialogStack(), std::vector<std::string>{"WrongResultDialog"});
    harness.Wait(0.5f);
    harness.Tap("skipButton");
    harness.Tap("yesButton");
    WatchVideo();
    EXPECT_EQ(PrefHashedValContainer::GetInt(Constants::PrefLastQuestion)->Value(), 1);
    EXPECT_FALSE(Interactable("skipButton"));
    EXPECT_EQ(harness.TryFind("restartButton"), nullptr);
    harness.Tap("nextButton");
    harness.Frames(1);
    EXPECT_TRUE(harness.DialogStack().empty());
    EXPECT_EQ(Controller().CurrentQuestion()->Name(), "country_japan");
}

// The answer's motions, each over within 0.3 s, leave everything where it was, and none holds
// up the judging: a letter pops as it lands (the judging of the last one happens in that same
// frame), the row shakes on a wrong answer, sparks burst from a right one.
TEST_F(PlaySceneTest, TheAnswersMotionsAreShortAndComeToRest) {
    constexpr float Limit = 0.3f;
    Play();
    const std::vector<AnswerLetter*> slots = Slots();
    std::vector<engine::Vec3> rest;
    for (AnswerLetter* slot : slots) {
        rest.push_back(slot->gameObject().Position());
    }
    auto letterScale = [](const AnswerLetter& slot) {
        return slot.Text()->gameObject().LocalScale().x;
    };
    // How long `moving` stays true from now, frame by frame.
    auto lasts = [&](const std::function<bool()>& moving) {
        float seconds = 0.0f;
        while (moving() && seconds < 1.0f) {
            harness.Frames(1);
            seconds += harness.Step();
        }
        return seconds;
    };

    // The first letter: it pops as it lands.
    const auto bound = Controller().BoundedLetters();
    for (const auto& tile : Controller().RandomLetters()->Letters()) {
        if (tile->Letter() == slots[0]->ReqLetter()) {
            harness.Tap(tile->gameObject());
            break;
        }
    }
    EXPECT_GT(lasts([&] { return slots[0]->Letter() == 0; }), 0.0f);
    EXPECT_GT(letterScale(*slots[0]), 1.2f);
    EXPECT_LT(lasts([&] { return letterScale(*slots[0]) != 1.0f; }), Limit);
    EXPECT_EQ(letterScale(*slots[0]), 1.0f);

    // The rest wrong: the dialog opens as the last letter lands, and the row shakes.
    Controller().TryAgain();
    harness.Wait(0.2f);
    Fill(true);
    ASSERT_EQ(harness.DialogStack(), std::vector<std::string>{"WrongResultDialog"});
    auto shaken = [&] {
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (slots[i]->gameObject().Position().x != rest[i].x) {
                return true;
            }
        }
        return false;
    };
    harness.Frames(1);
    EXPECT_TRUE(shaken());
    EXPECT_LT(lasts(shaken), Limit);
    harness.Frames(1);
    EXPECT_FALSE(shaken());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(slots[i]->gameObject().Position().y, rest[i].y);
    }

    // Right: a burst of sparks, gone within the limit; the coins still fly as before.
    harness.Tap("restartButton");
    harness.Wait(0.2f);
    Fill(false);
    ASSERT_EQ(harness.DialogStack(), std::vector<std::string>{"RightResultDialog"});
    auto* right = harness.Dialogs().ActiveDialogs().back();
    auto sparks = [&] {
        int count = 0;
        const engine::GameObject& root = right->gameObject();
        for (std::size_t i = 0; i < root.ChildCount(); ++i) {
            const engine::GameObject& child = root.Child(i);
            count += child.Name() == "spark" && child.ActiveSelf() && !child.IsDestroyPending();
        }
        return count;
    };
    EXPECT_EQ(sparks(), answer_feedback::SparkCount);
    EXPECT_LT(lasts([&] { return sparks() > 0; }), Limit);
    EXPECT_EQ(static_cast<ResultDialog*>(right)->TokensInFlight(), static_cast<int>(slots.size()));
}

// What a wrong answer costs is shown beside both counters that count it down, the dialog's and
// the top bar's, and goes once they have arrived.
TEST_F(PlaySceneTest, AWrongAnswerShowsWhatItCosts) {
    Play();
    const int before = MoneyHelper::GetMoney();
    Fill(true);
    ASSERT_EQ(harness.DialogStack(), std::vector<std::string>{"WrongResultDialog"});
    const std::string charge = "\u2212" + std::to_string(before - MoneyHelper::GetMoney());
    harness.Frames(1);
    EXPECT_EQ(harness.TextOf("SceneRoot/Canvas/WrongResultDialog/panel/coinPill/coinChange/text"),
              charge);
    EXPECT_EQ(harness.TextOf("SceneRoot/Canvas/topBar/coins/coinChange/text"), charge);
    harness.Wait(2.0f);
    EXPECT_FALSE(harness.IsActive("SceneRoot/Canvas/WrongResultDialog/panel/coinPill/coinChange"));
    EXPECT_FALSE(harness.IsActive("SceneRoot/Canvas/topBar/coins/coinChange"));
}

// On a two-row answer each result dialog's panel lies above the rows, inside the frame, with
// its buttons inside the panel; the lit band holds every row.
TEST_F(PlaySceneTest, TheResultDialogsLeaveTheAnswerInSight) {
    Play(2);  // CAT|DOG: two rows
    ASSERT_EQ(Controller().LocalizedWords().size(), 2u);
    float rowsTop = -5.0f;
    float rowsBottom = 5.0f;
    for (AnswerLetter* slot : Slots()) {
        const engine::Rect r = slot->gameObject().WorldRect();
        rowsTop = std::max(rowsTop, r.y + r.height);
        rowsBottom = std::min(rowsBottom, r.y);
    }
    DialogContainer& dialogs = harness.Dialogs();
    const std::vector<AnswerLetter*> slots = Slots();
    const auto game = std::make_shared<ThemeGame>();
    for (int kind = 0; kind < 3; ++kind) {
        if (kind == 0) {
            dialogs.OpenRightAnswerDialog(game, 100, 106, slots);
        } else if (kind == 1) {
            dialogs.OpenNormAnswerDialog(game, 100, 100, slots);
        } else {
            dialogs.OpenWrongAnswerDialog(game, 100, 97, slots);
        }
        harness.Frames(1);
        const engine::GameObject& root = dialogs.ActiveDialogs().back()->gameObject();
        const engine::Rect panel = root.Find("panel")->WorldRect();
        EXPECT_GT(panel.y, rowsTop) << kind;
        EXPECT_LE(panel.y + panel.height, 5.0f) << kind;
        const engine::Rect band = root.Find("answerBand")->WorldRect();
        EXPECT_LE(band.y, rowsBottom) << kind;
        EXPECT_GE(band.y + band.height, rowsTop) << kind;
        for (const auto* button : root.GetComponentsInChildren<engine::Button>()) {
            const engine::Rect r = button->gameObject().WorldRect();
            EXPECT_GE(r.x, panel.x) << button->gameObject().Name();
            EXPECT_LE(r.x + r.width, panel.x + panel.width) << button->gameObject().Name();
            EXPECT_GE(r.y, panel.y) << button->gameObject().Name();
            EXPECT_LE(r.y + r.height, panel.y + panel.height) << button->gameObject().Name();
        }
        dialogs.PopDialog();
        harness.Frames(1);
    }
}

}  // namespace

namespace {
// In the authored slot each judged state shows its own mark, so no state is told by colour
// alone: the cross on a near miss, a light plate and a strike on a wrong letter.
TEST_F(PlaySceneTest, EachJudgedStateOfASlotCarriesItsOwnMark) {
    Play();
    AnswerLetter& slot = *Slots().at(0);
    const engine::GameObject& object = slot.gameObject();
    const struct {
        AnswerLetter::State state;
        std::vector<std::string> marks;
    } cases[] = {
        {AnswerLetter::State::Wrong, {"wrongPlate", "strike"}},
        {AnswerLetter::State::NormWrong, {"cross"}},
        {AnswerLetter::State::Right, {}},
        {AnswerLetter::State::NormRight, {}},
        {AnswerLetter::State::Wrong, {"wrongPlate", "strike"}},
        {AnswerLetter::State::Default, {}},
    };
    for (const auto& c : cases) {
        slot.SetLetterState(c.state);
        std::vector<std::string> shown;
        for (const char* mark : {"wrongPlate", "cross", "strike"}) {
            if (object.Find(mark)->ActiveSelf()) {
                shown.emplace_back(mark);
            }
        }
        std::vector<std::string> expected = c.marks;
        std::sort(expected.begin(), expected.end());
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, expected) << static_cast<int>(c.state);
    }
    // The plate lies under the letter, the strike over it.
    EXPECT_LT(object.Find("wrongPlate")->SiblingIndex(), object.Find("text")->SiblingIndex());
    EXPECT_GT(object.Find("strike")->SiblingIndex(), object.Find("text")->SiblingIndex());
}
}  // namespace
