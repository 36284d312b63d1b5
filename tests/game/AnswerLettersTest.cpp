/*
 * Checks how AnswerLettersController turns the words of an answer into letter slots, and how an
 * AnswerLetter shows its letter and state. The fixture builds an area with one slot template, and
 * Deal passes words to Setup, which makes the slots from that template. The tests then read
 * positions, letters and colours back through Letters(), one flat list that runs across the words.
 * A second Deal replaces the slots of the first, so references to old slots must not be used after
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameSceneFixture.h"

namespace {

using game_test::Layout;

constexpr float W = Layout::SlotWidth;
constexpr float H = Layout::SlotHeight;
constexpr float P = Layout::SlotY;  // the template's y: the bottom of a one-row answer

class AnswerLettersTest : public ::testing::Test {
protected:
    AnswerLettersTest() {
        harness.Engine().RegisterScene("Empty", [](engine::Scene&) {});
        harness.Engine().LoadSceneNow("Empty");
        engine::GameObject& root = engine::CreateObject("root");
        area = &game_test::BuildArea("answers", P, root, "slot", game_test::BuildSlot);
        slotTemplate = area->Find("slot");
    }

    // The delegate gets the slot's object, so the letter is looked up on it. The tapped list is
    // not cleared here and keeps growing across deals.
    void Deal(const std::vector<std::u16string>& words) {
        controller.Setup(words, *slotTemplate, [this](engine::GameObject& slot) {
            tapped.push_back(slot.GetComponent<AnswerLetter>());
        });
    }
    // The bounds check of at() turns a slot that was not made into an exception instead of a read
    // past the end.
    AnswerLetter& Slot(std::size_t i) const { return *controller.Letters().at(i); }

    testing_support::EngineHarness harness;
    engine::GameObject* area = nullptr;
    engine::GameObject* slotTemplate = nullptr;
    AnswerLettersController controller;
    std::vector<AnswerLetter*> tapped;
};

TEST_F(AnswerLettersTest, OneRowPerWordCentredAboutTheTemplateBand) {
    struct Case {
        std::vector<std::u16string> words;
        std::vector<float> rowBottoms;
    };
    // The rows together stay centred on the middle of the one-row band, P + H/2. Two rows reach
    // from P - H/2 to P + 3H/2, which has the same middle.
    const std::vector<Case> cases = {
        {{u"CAT"}, {P}},
        {{u"CAT", u"HORSE"}, {P + H / 2, P - H / 2}},
        {{u"CAT", u"DOG", u"OWL"}, {P + H, P, P - H}},
        {{u"AB", u"", u"CD"}, {P + H, P, P - H}},  // an empty word has no slots but its row
    };
    for (const Case& c : cases) {
        Deal(c.words);
        // Counts on across the rows, since the slots are not grouped by word.
        std::size_t index = 0;
        for (std::size_t row = 0; row < c.words.size(); ++row) {
            const auto length = static_cast<float>(c.words[row].size());
            for (std::size_t k = 0; k < c.words[row].size(); ++k, ++index) {
                const engine::Vec3 at = Slot(index).gameObject().Position();
                // CAT is 3W wide, so its slots start at -1.5W, -0.5W and 0.5W.
                EXPECT_NEAR(at.x, -W * length / 2 + W * static_cast<float>(k), 1e-5f);
                EXPECT_NEAR(at.y, c.rowBottoms[row], 1e-5f);
                EXPECT_EQ(Slot(index).gameObject().LocalScale().x, 1.0f);
            }
        }
        // Catches surplus slots, such as one made for the empty word.
        EXPECT_EQ(index, controller.Letters().size());
    }
}

TEST_F(AnswerLettersTest, WordsOfTwelveUnitsAreScaledToEightTenths) {
    // Eleven and twelve letters stand on either side of the limit, and each row is scaled by its
    // own length.
    Deal({u"ABCDEFGHIJK", u"ABCDEFGHIJKL"});
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(Slot(i).gameObject().LocalScale(), (engine::Vec3{1.0f, 1.0f, 1.0f}));
    }
    for (std::size_t k = 0; k < 12; ++k) {
        engine::GameObject& slot = Slot(11 + k).gameObject();
        EXPECT_EQ(slot.LocalScale(), (engine::Vec3{0.8f, 0.8f, 0.8f}));
        // Twelve slots of 0.8W span 9.6W, so the first starts at -4.8W.
        EXPECT_NEAR(slot.Position().x, -12 * 0.8f * W / 2 + 0.8f * W * static_cast<float>(k),
                    1e-5f);
        // The second of two rows has its bottom at P - H/2. A slot of 0.8H leaves 0.2H of the row
        // free, half of it below.
        EXPECT_NEAR(slot.Position().y, P - H / 2 + 0.1f * H, 1e-5f);  // raised to the row's middle
        EXPECT_NEAR(slot.WorldRect().width, 0.8f * W, 1e-5f);
    }
}

TEST_F(AnswerLettersTest, ASpaceTakesAHiddenSlotThatAlreadyHoldsIt) {
    Deal({u"AB CD"});
    ASSERT_EQ(controller.Letters().size(), 5u);
    EXPECT_FALSE(Slot(2).gameObject().ActiveSelf());
    EXPECT_EQ(Slot(2).Letter(), u' ');
    EXPECT_EQ(Slot(2).ReqLetter(), u' ');
    EXPECT_TRUE(Slot(3).gameObject().ActiveSelf());
    EXPECT_EQ(controller.GetInputWords(), (std::vector<std::u16string>{{0, 0, u' ', 0, 0}}));

    // Slot 2 is left out, since the space is there from the start and the word still comes out
    // whole.
    for (const std::size_t i : {0u, 1u, 3u, 4u}) {
        Slot(i).SetLetter(Slot(i).ReqLetter());
    }
    EXPECT_EQ(controller.GetInputWords(), (std::vector<std::u16string>{u"AB CD"}));
    EXPECT_EQ(Slot(1).Text()->Text(), "B");
}

TEST_F(AnswerLettersTest, InputWordsFollowTheWordsAndEmptySlotsGiveCodeZero) {
    Deal({u"CAT", u"", u"DOGS"});
    Slot(0).SetLetter(u'X');
    // CAT takes slots 0 to 2 and the empty word none, so slot 5 is the third letter of DOGS.
    Slot(5).SetLetter(u'G');
    EXPECT_EQ(controller.GetInputWords(),
              (std::vector<std::u16string>{{u'X', 0, 0}, u"", {0, 0, u'G', 0}}));
}

TEST_F(AnswerLettersTest, TapsReachTheDelegateAndANewSetupReplacesTheSlots) {
    Deal({u"AB"});
    harness.Frames(1);
    harness.Tap(Slot(1).gameObject());
    ASSERT_EQ(tapped.size(), 1u);
    EXPECT_EQ(tapped[0], &Slot(1));
    EXPECT_FALSE(slotTemplate->ActiveSelf());  // kept for the next question, hidden

    Slot(0).SetLetter(u'A');
    // The handle becomes empty once its slot is destroyed. That happens only in the next frame, so
    // right after the new deal the old slot still exists and has to be hidden.
    const engine::Handle<AnswerLetter> old(&Slot(0));
    // The line looked for below must come from the second deal. It shows the old slots, with the
    // unfilled one as an underscore.
    harness.ClearLog();
    Deal({u"XYZ"});
    EXPECT_TRUE(harness.LogContains("[ALC] AnswerLettersController : [A_]"));
    EXPECT_FALSE(old->gameObject().ActiveSelf());
    harness.Frames(1);
    EXPECT_FALSE(old);
    EXPECT_EQ(controller.Letters().size(), 3u);
    EXPECT_EQ(area->ChildCount(), 4u);  // the template and the new slots
}

TEST_F(AnswerLettersTest, StateColoursTheLetterAndTheLineAndCrossesANearMiss) {
    Deal({u"A"});
    harness.Frames(1);
    AnswerLetter& slot = Slot(0);
    const engine::GameObject& object = slot.gameObject();
    const auto& underscore = *object.Find("underscore")->GetComponent<engine::ImageView>();
    const engine::GameObject& cross = *object.Find("cross");
    struct Case {
        AnswerLetter::State state;
        engine::Color color;
        bool crossed;
    };
    const engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    // The order matters: each NormWrong is followed by a state without a cross, so the cross has
    // to disappear again. The fractions are bytes over 255, for example 168/255 = 0.6588235.
    const std::vector<Case> cases = {
        {AnswerLetter::State::Wrong, {0.6588235f, 0.02745098f, 0.23137255f, 1.0f}, false},
        {AnswerLetter::State::NormWrong, white, true},
        {AnswerLetter::State::NormRight, white, false},
        {AnswerLetter::State::Right, {1.0f, 0.8509804f, 0.0f, 1.0f}, false},
        {AnswerLetter::State::NormWrong, white, true},
        {AnswerLetter::State::Default, white, false},
    };
    for (const Case& c : cases) {
        slot.SetLetterState(c.state);
        EXPECT_EQ(slot.LetterState(), c.state);
        for (const engine::Color& color : {slot.Text()->GetColor(), underscore.GetColor()}) {
            EXPECT_NEAR(color.r, c.color.r, 1e-6f);
            EXPECT_NEAR(color.g, c.color.g, 1e-6f);
            EXPECT_NEAR(color.b, c.color.b, 1e-6f);
            EXPECT_EQ(color.a, 1.0f);
        }
        EXPECT_EQ(cross.ActiveSelf(), c.crossed);
    }
    try {
        // The cast makes a value that no enumerator has. The error must be an out_of_range that
        // names the number.
        slot.SetLetterState(static_cast<AnswerLetter::State>(7));
        FAIL() << "a state outside the enumeration has no colour";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "No color found for state : '7'");
    }
}

}  // namespace
