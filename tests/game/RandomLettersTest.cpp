/*
 * Checks how the pool of twenty letter tiles is dealt: the answer's letters, fillers from the
 * language's alphabet, and an order in which no answer word can be read. The tests deal through
 * one helper, which runs the controller's Setup on two line areas and returns the pool as a
 * string. Because the deal is random, the tests on its content repeat it many times and check
 * properties that must hold for any order. The last tests look at the tiles themselves: their
 * layout, their replacement by a new deal, and blocking.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "localization/LocaleHelper.h"

namespace {

using game_test::Layout;

class RandomLettersTest : public ::testing::Test {
protected:
    RandomLettersTest() {
        harness.Engine().RegisterScene("Empty", [](engine::Scene&) {});
        harness.Engine().LoadSceneNow("Empty");
        engine::GameObject& root = engine::CreateObject("root");
        line1 = &game_test::BuildArea("line1", Layout::Line1Y, root, "tile", game_test::BuildTile);
        line2 = &game_test::BuildArea("line2", Layout::Line2Y, root, "tile", game_test::BuildTile);
    }

    // The pool's letters in pool order.
    std::u16string Deal(const std::vector<std::u16string>& words) {
        // Each line brings its own "tile" template to copy. The callback does nothing, since no
        // test here taps a tile.
        controller.Setup(words, *line1->Find("tile"), *line2->Find("tile"),
                         [](engine::GameObject&) {});
        std::u16string pool;
        for (const auto& tile : controller.Letters()) {
            pool += tile->Letter();
        }
        return pool;
    }

    // What the pool holds beyond the answer's letters; fails when an answer letter is missing.
    static std::u16string Fillers(std::u16string pool, const std::vector<std::u16string>& words) {
        // Takes one pool letter away for each answer letter, so a doubled letter needs two tiles.
        // With the pool "TXCAB" and the word "CAT", C, A and T are erased in turn and "XB" is
        // left.
        for (const auto& word : words) {
            for (const char16_t c : word) {
                // A space inside an answer has no tile.
                if (c == u' ') {
                    continue;
                }
                const auto at = pool.find(c);
                EXPECT_NE(at, std::u16string::npos) << "an answer letter is missing";
                if (at != std::u16string::npos) {
                    pool.erase(at, 1);
                }
            }
        }
        return pool;
    }

    // Members are destroyed in reverse order, so the controller goes before the harness whose
    // scene holds its tiles.
    testing_support::EngineHarness harness;
    engine::GameObject* line1 = nullptr;
    engine::GameObject* line2 = nullptr;
    RandomLettersController controller;
};

TEST_F(RandomLettersTest, ATwentyLetterAnswerFillsThePoolAndStillReadsOffNowhere) {
    // The words have 9 + 9 + 2 = 20 letters, which leaves no room for a filler.
    const std::vector<std::u16string> words = {u"NORTHWEST", u"CAMBRIDGE", u"UK"};
    for (int round = 0; round < 30; ++round) {
        const std::u16string pool = Deal(words);
        ASSERT_EQ(pool.size(), 20u);
        EXPECT_EQ(Fillers(pool, words), u"");
        for (const auto& word : words) {
            EXPECT_EQ(pool.find(word), std::u16string::npos) << "round " << round;
        }
    }
    // Silence in the log shows that none of the thirty rounds ran into the reshuffle limit.
    EXPECT_FALSE(harness.LogContains("[RandomLettersController]"));
}

TEST_F(RandomLettersTest, FillersComeFromTheAlphabetButNeverItsLastCharacter) {
    struct Case {
        const char* locale;
        std::u16string alphabetText;  // as the text table has it
    };
    const std::vector<Case> cases = {
        {"en", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ-"},
        {"ru", u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯЁ"},
    };
    // CAT and HORSE take 3 + 5 = 8 of the 20 places, so each round draws 12 fillers, and 60 rounds
    // draw 720.
    const std::vector<std::u16string> words = {u"CAT", u"HORSE"};
    for (const Case& c : cases) {
        LocaleHelper::SetLocale(c.locale);
        std::u16string drawn;
        for (int round = 0; round < 60; ++round) {
            const std::u16string fillers = Fillers(Deal(words), words);
            EXPECT_EQ(fillers.size(), 12u);
            drawn += fillers;
        }
        // Drops the last character of the alphabet text: the hyphen in English, Ё in Russian.
        const std::u16string allowed = c.alphabetText.substr(0, c.alphabetText.size() - 1);
        for (const char16_t letter : drawn) {
            EXPECT_NE(allowed.find(letter), std::u16string::npos) << c.locale;
        }
        // 720 draws: every allowed letter shows up, the last character never does.
        for (const char16_t letter : allowed) {
            // With 32 allowed letters and even draws, a given letter is missed 720 times in a row
            // with a chance of about one in ten billion, so the check does not fail by bad luck in
            // practice.
            EXPECT_NE(drawn.find(letter), std::u16string::npos) << c.locale;
        }
    }
}

TEST_F(RandomLettersTest, WordsThatCannotBeKeptOffThePoolDoNotStallIt) {
    struct Case {
        std::vector<std::u16string> words;
        bool givesUp;  // after the reshuffle limit, with one log line
    };
    // Twenty equal letters read the same in any order, so shuffling cannot help. The controller
    // must then stop and deal the pool as it is.
    const std::vector<Case> cases = {
        {{u"A", u"", u"CAT"}, false},     // one letter and an empty word are not asked about
        {{u"NEW YORK", u"OHIO"}, false},  // an inner space never reads off a pool
        {{std::u16string(20, u'Z')}, true},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the count below belongs to this deal alone.
        harness.ClearLog();
        const std::u16string pool = Deal(c.words);
        EXPECT_EQ(pool.size(), 20u);
        EXPECT_EQ(pool.find(u"CAT"), std::u16string::npos);
        EXPECT_EQ(pool.find(u"OHIO"), std::u16string::npos);
        const auto lines = std::count_if(
            harness.LogLines().begin(), harness.LogLines().end(), [](const std::string& line) {
                return line.find("after 1000 shuffles") != std::string::npos;
            });
        EXPECT_EQ(lines, c.givesUp ? 1 : 0);
    }
}

TEST_F(RandomLettersTest, TwoCentredLinesOfTenUnscaledTiles) {
    const std::u16string pool = Deal({u"PUMPKIN"});
    ASSERT_EQ(controller.Letters().size(), 20u);
    for (std::size_t i = 0; i < 20; ++i) {
        const engine::GameObject& tile = controller.Letters()[i]->gameObject();
        EXPECT_EQ(tile.Parent(), i < 10 ? line1 : line2);
        EXPECT_TRUE(tile.ActiveSelf());
        // Tile 0 stands at -5 tile widths and tile 9 at +4; tile 10 starts again at -5 on the
        // second line.
        EXPECT_NEAR(tile.Position().x,
                    -5 * Layout::TileWidth + Layout::TileWidth * static_cast<float>(i % 10), 1e-5f);
        EXPECT_NEAR(tile.Position().y, i < 10 ? Layout::Line1Y : Layout::Line2Y, 1e-5f);
        EXPECT_EQ(tile.LocalScale(), (engine::Vec3{1.0f, 1.0f, 1.0f}));
        EXPECT_EQ(Utf8ToUtf16(controller.Letters()[i]->Text()->Text()), pool.substr(i, 1));
    }
    // The template stays hidden; only its copies are switched on.
    EXPECT_FALSE(line1->Find("tile")->ActiveSelf());

    // A new deal destroys the old tiles. After a frame the handle must read as empty, and each
    // line must hold its template and ten tiles, with none of the previous deal left over.
    const engine::Handle<RandomLetter> old = controller.Letters()[0];
    Deal({u"OWL"});
    harness.Frames(1);
    EXPECT_FALSE(old);
    EXPECT_EQ(line1->ChildCount() + line2->ChildCount(), 22u);  // two templates, 20 tiles
}

TEST_F(RandomLettersTest, BlockingBlanksTheLetterForGood) {
    Deal({u"OWL"});
    RandomLetter& tile = *controller.Letters()[3];
    const char16_t letter = tile.Letter();
    // Blocking clears the shown text and makes the tile partly transparent, yet the tile still
    // knows its letter. Unblocking does not bring the text back.
    tile.SetBlocked(true);
    EXPECT_EQ(tile.Text()->Text(), "");
    EXPECT_EQ(tile.Letter(), letter);
    EXPECT_LT(tile.gameObject().GetComponent<engine::ImageView>()->GetColor().a, 1.0f);
    tile.SetBlocked(false);
    EXPECT_EQ(tile.Text()->Text(), "");
}

}  // namespace
