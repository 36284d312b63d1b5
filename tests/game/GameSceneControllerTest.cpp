/*
 * Plays the game scene through its controller, from the first question to the dialog that ends the
 * game. Start sets up the scene with a list of questions, the harness taps tiles, slots and
 * buttons, and the tests read the bindings, slots, sounds, dialogs and active scene. A tap binds
 * tile and slot at once, but the letter appears in the slot only when its flight ends, so the
 * tests wait between a tap and a check of the shown letters. The test controller also records
 * question changes and filled answers, which lets a test count them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "engine/Scene.h"
#include "model/IGame.h"
#include "support/TestName.h"

namespace {

using game_test::Q;

class GameSceneControllerTest : public game_test::GameSceneTest<> {};

// The question index counts from zero, so lastQuestion 1 means the second question.
struct StartingCoinsCase {
    int lastQuestion;
    int money;
    int expected;
};

// GoogleTest finds this by its name and argument type, and PrintToStringParamName makes the test's
// name from its output. The index is raised by one for reading: the case {1, 0, 0} becomes
// "question 2 with 0 coins" before TestName gets it.
void PrintTo(const StartingCoinsCase& c, std::ostream* out) {
    *out << testing_support::TestName("question " + std::to_string(c.lastQuestion + 1) + " with " +
                                      std::to_string(c.money) + " coins");
}

class StartingCoinsTest : public game_test::GameSceneTest<>,
                          public ::testing::WithParamInterface<StartingCoinsCase> {};

TEST_P(StartingCoinsTest, AreGivenAtZeroCoinsOnTheFirstQuestionOnly) {
    // The three cases differ in one condition each: no coins on the first question gives 200, no
    // coins on the second gives nothing, and 5 coins on the first stay 5.
    Start({Q("CAT"), Q("DOG")}, GetParam().lastQuestion, GetParam().money);
    EXPECT_EQ(MoneyHelper::GetMoney(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartingCoinsTest,
                         ::testing::Values(StartingCoinsCase{0, 0, 200}, StartingCoinsCase{1, 0, 0},
                                           StartingCoinsCase{0, 5, 5}),
                         ::testing::PrintToStringParamName());

TEST_F(GameSceneControllerTest, StartsOnTheCurrentQuestion) {
    Start({Q("CAT"), Q("DOG|OWL", QuestionType::Face, "face_cat_dog")}, 1);
    EXPECT_EQ(Controller().CurrentQuestion()->Name(), "q_DOG|OWL");
    // The bar separates words, so DOG|OWL is two words and six slots.
    EXPECT_EQ(Controller().LocalizedWords(), (std::vector<std::u16string>{u"DOG", u"OWL"}));
    EXPECT_EQ(ShownLetters(), u"______");
    EXPECT_EQ(Tiles().size(), 20u);
    // An entry is true when a question is set up and false when the same one is tried again.
    EXPECT_EQ(Controller().questionChanges, (std::vector<bool>{true}));
    EXPECT_TRUE(Controller().BoundedLetters().empty());
}

TEST_F(GameSceneControllerTest, ATapFliesTheLetterIntoTheNextSlot) {
    Start({Q("CAT")});
    RandomLetter& tile = TileOf(u'A');
    // Taken before the tap, because it is the tile's own text object that flies to the slot and
    // back.
    const engine::Vec3 home = tile.Text()->gameObject().Position();
    harness.Tap(tile.gameObject());

    AnswerLetter& first = *Slots()[0];
    EXPECT_EQ(Controller().BoundedLetters().Find(first), &tile);  // bound at once
    EXPECT_EQ(first.Letter(), 0);                                 // shown when it lands
    EXPECT_EQ(Played("sound_put"), 1);
    EXPECT_FLOAT_EQ(device.started.back().volume, 0.2f);  // 0.1, doubled by the player
    // Three frames are less than the flight takes, so the slot still has to be empty.
    harness.Frames(3);
    EXPECT_EQ(first.Letter(), 0);
    harness.Wait(RandomLetter::AnimTime);
    EXPECT_EQ(first.Letter(), u'A');
    EXPECT_EQ(first.Text()->Text(), "A");
    // On landing the slot shows the letter and the tile's text is hidden. Both stand at the same
    // place, so the letter doesn't seem to jump.
    EXPECT_FALSE(tile.Text()->gameObject().ActiveSelf());
    const auto& face = *tile.gameObject().GetComponent<engine::ImageView>();
    EXPECT_LT(face.GetColor().a, 1.0f);  // the tile reads as used
    EXPECT_NEAR(tile.Text()->gameObject().Position().x, first.Text()->gameObject().Position().x,
                1e-5f);
    EXPECT_NEAR(tile.Text()->gameObject().Position().y, first.Text()->gameObject().Position().y,
                1e-5f);

    // The way back is the other way round: the slot is emptied and the binding removed at once,
    // and only then does the text fly home.
    harness.Tap(first.gameObject());
    EXPECT_EQ(first.Letter(), 0);  // empty at once
    EXPECT_TRUE(Controller().BoundedLetters().empty());
    EXPECT_TRUE(tile.Text()->gameObject().ActiveSelf());
    EXPECT_EQ(face.GetColor().a, 1.0f);
    EXPECT_EQ(Played("sound_clean"), 1);
    harness.Wait(0.2f);
    EXPECT_EQ(tile.Text()->gameObject().Position(), home);
}

TEST_F(GameSceneControllerTest, UntappableThingsDoNothingAndStaySilent) {
    Start({Q("CAT")});
    // The letters fill from the left, so slot 1 is still empty here.
    harness.Tap(Slots()[1]->gameObject());  // an empty slot
    Type(u"C");
    RandomLetter& bound = *Controller().BoundedLetters().begin()->second;
    harness.Tap(bound.gameObject());  // a bound tile
    EXPECT_EQ(Controller().BoundedLetters().size(), 1u);
    RandomLetter& blocked = TileOf(u'A');
    blocked.SetBlocked(true);
    harness.Tap(blocked.gameObject());
    EXPECT_EQ(Controller().BoundedLetters().size(), 1u);
    // The one sound belongs to the C typed above, so none of the three other taps made any.
    EXPECT_EQ(Played("sound_put"), 1);
    EXPECT_EQ(Played("sound_clean"), 0);
}

TEST_F(GameSceneControllerTest, AFullAnswerIgnoresFurtherTiles) {
    Start({Q("CAT")});
    Type(u"CAT");
    const int puts = Played("sound_put");
    for (const auto& tile : Tiles()) {
        // Bound tiles are passed over, so each tap here is on a free tile that finds no slot left.
        if (!Controller().BoundedLetters().ContainsValue(*tile)) {
            harness.Tap(tile->gameObject());
        }
    }
    EXPECT_EQ(Controller().BoundedLetters().size(), 3u);
    EXPECT_EQ(Played("sound_put"), puts);
    EXPECT_EQ(ShownLetters(), u"CAT");
}

TEST_F(GameSceneControllerTest, ASlotTappedWhileItsLetterFliesInStaysEmpty) {
    Start({Q("CAT")});
    RandomLetter& tile = TileOf(u'C');
    harness.Tap(tile.gameObject());
    harness.Frames(2);  // still on its way
    harness.Tap(Slots()[0]->gameObject());
    // Longer than the rest of the flight, so a landing that was not called off would have put its
    // letter into the slot by now.
    harness.Wait(0.3f);
    EXPECT_EQ(Slots()[0]->Letter(), 0);
    EXPECT_TRUE(tile.Text()->gameObject().ActiveSelf());
    EXPECT_EQ(Controller().answerFilled, 0);
}

TEST_F(GameSceneControllerTest, TheSlotAfterASpaceIsNext) {
    Start({Q("AB CD")});
    Type(u"AB");
    // Slot 2 is the hidden space, which counts as filled, so the next free one is slot 3.
    EXPECT_EQ(Controller().GetNextAnswerLetter(), Slots()[3].Get());
    Type(u"C");
    EXPECT_EQ(ShownLetters(), u"AB C_");
}

TEST_F(GameSceneControllerTest, TryingAgainSendsThePlayersLettersHomeAndKeepsAHintLetter) {
    Start({Q("HORSE")});
    Type(u"HOR");
    // A hint opens the last slot: binds the tile of its letter and locks it.
    AnswerLetter& last = *Slots()[4];
    // HOR fills slots 0 to 2 and the hint slot 4. Slot 3 stays empty, so the answer is never
    // complete in this test.
    Controller().AddAnswerLetter(last, TileOf(u'E'));
    last.SetBlocked(true);
    harness.Wait(0.2f);
    // The hint's slot is marked as well, since trying again has to reset the state of every slot,
    // not just of those it empties.
    for (const auto& slot : Slots()) {
        slot->SetLetterState(AnswerLetter::State::Wrong);
    }
    harness.Tap(last.gameObject());  // a hint letter ignores taps
    const int cleans = Played("sound_clean");
    EXPECT_EQ(cleans, 0);

    Controller().TryAgain();
    // One sound for each of the player's three letters, and none for the hint's, which stays.
    EXPECT_EQ(Played("sound_clean"), 3);
    harness.Wait(0.2f);
    EXPECT_EQ(ShownLetters(), u"____E");
    EXPECT_EQ(Controller().BoundedLetters().size(), 1u);
    EXPECT_EQ(Controller().BoundedLetters().Find(last)->Letter(), u'E');
    EXPECT_EQ(Controller().questionChanges, (std::vector<bool>{true, false}));
    for (const auto& slot : Slots()) {
        EXPECT_EQ(slot->LetterState(), AnswerLetter::State::Default);
    }
    EXPECT_EQ(Controller().GetNextAnswerLetter(), Slots()[0].Get());
}

TEST_F(GameSceneControllerTest, TheAnswerIsReportedOnceWhenItsLastLetterLands) {
    Start({Q("OWL")});
    Type(u"O");
    // The last two taps come before either flight has ended.
    harness.Tap(TileOf(u'W').gameObject());
    // With all three tiles bound there is no next slot, though two letters are still in the air.
    // The report waits for the landing, not for the binding.
    harness.Tap(TileOf(u'L').gameObject());
    EXPECT_EQ(Controller().GetNextAnswerLetter(), nullptr);
    EXPECT_EQ(Controller().answerFilled, 0);
    harness.Wait(0.3f);
    EXPECT_EQ(Controller().answerFilled, 1);
    EXPECT_EQ(Controller().filledWith, (std::vector<std::u16string>{u"OWL"}));

    // Emptied and filled again, by a hint this time: reported again.
    harness.Tap(Slots()[2]->gameObject());
    // Gives the L time to get home before its tile is bound again.
    harness.Wait(0.2f);
    Controller().AddAnswerLetter(*Slots()[2], TileOf(u'L'));
    EXPECT_EQ(Controller().answerFilled, 1);
    harness.Wait(0.2f);
    EXPECT_EQ(Controller().answerFilled, 2);
}

TEST_F(GameSceneControllerTest, BindingsCopyAndTheirErrors) {
    Start({Q("OWL")});
    Type(u"OW");
    BoundLetters copy = Controller().BoundedLetters();
    copy.Remove(*Slots()[0]);
    EXPECT_EQ(copy.size(), 1u);
    EXPECT_EQ(Controller().BoundedLetters().size(), 2u);

    // Turns a call into the text of its error, so that each refusal below is a single comparison.
    // Other kinds of exception are not caught and fail the test.
    auto message = [](auto&& call) {
        try {
            call();
        } catch (const std::logic_error& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    RandomLetter& placed = *Controller().BoundedLetters().Find(*Slots()[0]);
    // First a taken slot with a free tile, then a free slot with a taken tile, so both halves of
    // the check are tried apart.
    EXPECT_EQ(message([&] { Controller().AddAnswerLetter(*Slots()[0], TileOf(u'L')); }),
              "Answer letter or random letter already bounded!");
    EXPECT_EQ(message([&] { Controller().AddAnswerLetter(*Slots()[2], placed); }),
              "Answer letter or random letter already bounded!");
    EXPECT_EQ(message([&] { Controller().RemoveAnswerLetter(*Slots()[2]); }),
              "Answer letter not bounded!");
    // The refused calls changed nothing: O and W are still bound.
    EXPECT_EQ(Controller().BoundedLetters().size(), 2u);
}

TEST_F(GameSceneControllerTest, NextSetsUpTheGamesCurrentQuestionUntilNoneIsLeft) {
    Start({Q("CAT"), Q("HORSE")});
    Type(u"CA");
    // Completing moves the game on to its next question, and Next then shows the one that is
    // current. Without this call Next would have no new question to set up.
    Controller().Game()->OnCurrentQuestionCompleted();
    Controller().Next();
    EXPECT_EQ(Controller().CurrentQuestion()->Name(), "q_HORSE");
    EXPECT_EQ(ShownLetters(), u"_____");
    EXPECT_TRUE(Controller().BoundedLetters().empty());
    EXPECT_EQ(Controller().questionChanges, (std::vector<bool>{true, true}));

    Controller().Game()->OnCurrentQuestionCompleted();
    // Watches a slot of the last question. Destruction takes effect at the end of a frame, so the
    // handle is checked after one to show that Next left the slots alone.
    const engine::Handle<AnswerLetter> slot = Slots()[0];
    Controller().Next();
    EXPECT_EQ(harness.DialogStack(), (std::vector<std::string>{"OneButtonDialog"}));
    EXPECT_EQ(harness.TextOf("SceneRoot/Canvas/OneButtonDialog/panel/title"), "You did it!");
    EXPECT_EQ(Controller().CurrentQuestion()->Name(), "q_HORSE");
    harness.Frames(1);
    EXPECT_TRUE(slot);
    // Still the two changes from before: the end of the game does not count as a new question.
    EXPECT_EQ(Controller().questionChanges.size(), 2u);

    // Its button is the back key: the dialog closes, then the scene goes back to the menu.
    harness.Tap("okButton");
    EXPECT_TRUE(harness.DialogStack().empty());
    EXPECT_EQ(harness.Engine().ActiveScene()->Name(), "MainMenu");
}

// The end of the game is no dead end: its dialog, closed by its button or by the back key,
// leads to the menu, and so does the one a completed game starts with.
TEST_F(GameSceneControllerTest, AnyWayOutOfTheGameCompletedDialogLeadsToTheMenu) {
    for (const bool backKey : {false, true}) {
        // There is one question, so index 0 is still to be answered, while index 1 lies past the
        // end and the game starts completed.
        for (const int lastQuestion : {0, 1}) {
            SCOPED_TRACE(std::string(backKey ? "back key" : "button") +
                         (lastQuestion ? ", started completed" : ", answered last"));
            Start({Q("CAT")}, lastQuestion);
            // Only a game that is not yet completed needs its question answered. In the other case
            // the dialog has to come from the start itself.
            if (lastQuestion == 0) {
                Controller().Game()->OnCurrentQuestionCompleted();
                Controller().Next();
            }
            harness.Frames(1);
            ASSERT_EQ(harness.DialogStack(), (std::vector<std::string>{"OneButtonDialog"}));
            if (backKey) {
                harness.PressBack();
            } else {
                harness.Tap("okButton");
            }
            harness.Frames(1);
            EXPECT_TRUE(harness.DialogStack().empty());
            EXPECT_EQ(harness.Engine().ActiveScene()->Name(), "MainMenu");
        }
    }
}

TEST_F(GameSceneControllerTest, TheMenuButtonGoesBackToTheMainMenu) {
    Start({Q("CAT")});
    harness.Tap("menuButton");
    EXPECT_EQ(harness.Engine().ActiveScene()->Name(), "MainMenu");
}

// Bad input: the scene keeps going wherever it can.

TEST_F(GameSceneControllerTest, AMissingPictureIsReportedAndTheQuestionStaysPlayable) {
    Start({Q("OWL", QuestionType::Eyes, "no_such_picture")});
    EXPECT_TRUE(
        harness.LogContains("[QIC] Setup : no imge found 'questions/images/no_such_picture.jpg'"));
    EXPECT_EQ(harness.Engine().ActiveScene()->Name(), "Game");
    // The question can still be answered in full and is reported, although its picture could not
    // be loaded.
    Type(u"OWL");
    EXPECT_EQ(ShownLetters(), u"OWL");
    EXPECT_EQ(Controller().answerFilled, 1);
}

TEST_F(GameSceneControllerTest, AWordsKeyTheTableLacksIsItsOwnAnswer) {
    // The first key is in the table and gives OWL, the second is not and stands for itself.
    Start({Question("owl", QuestionType::Eyes, "eyes_owl", "words_eyes_owl"),
           Question("gone", QuestionType::Eyes, "eyes_owl", "NO_SUCH_KEY")});
    EXPECT_EQ(Controller().LocalizedWords(), (std::vector<std::u16string>{u"OWL"}));
    Controller().Game()->OnCurrentQuestionCompleted();
    Controller().Next();
    EXPECT_EQ(Controller().LocalizedWords(), (std::vector<std::u16string>{u"NO_SUCH_KEY"}));
    // NO_SUCH_KEY has 11 characters, and its underscores get slots like the letters.
    EXPECT_EQ(Slots().size(), 11u);
}

}  // namespace
