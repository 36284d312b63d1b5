/*
 * Plays text scripts against the real scenes and checks the game through the JSON that the dump
 * command prints. Run hands a script to the runner and keeps its output and errors; LastDump turns
 * the final output line into an object to compare. The engine lives as long as the test, so a
 * second Run goes on from the scene, letters and dialogs the first one left.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ScriptHooks.h"
#include "engine/Ui.h"
#include "runner/GameSceneHooks.h"
#include "runner/ScriptRunner.h"
#include "scenes/Scenes.h"
#include "support/EngineHarness.h"

namespace {
using nlohmann::json;

// The real scenes over the real catalogue, played by scripts from the main menu.
class GameSceneScriptTest : public ::testing::Test {
protected:
    GameSceneScriptTest() {
        RegisterGameSceneHooks();
        RegisterScenes(harness.Engine());
        harness.Engine().LoadSceneNow("MainMenu");
    }

    // Both streams are emptied first, so what a test reads belongs to this script alone. No
    // backend is passed: the scripts here tap, type and dump, and none takes a screenshot.
    int Run(const std::string& script) {
        std::istringstream in(script);
        out.str("");
        err.str("");
        return RunScript(harness.Engine(), nullptr, in, out, err);
    }
    // A script has to end with dump for this to be its final state. With no output at all the
    // parse throws, which fails the test.
    json LastDump() const {
        std::istringstream lines(out.str());
        std::string line;
        std::string last;
        while (std::getline(lines, line)) {
            last = line;
        }
        return json::parse(last);
    }

    testing_support::EngineHarness harness;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(GameSceneScriptTest, TypingTheFirstAnswerFillsEverySlotWithItsTile) {
    ASSERT_EQ(Run("frames 1\ntap playButton\nframes 1\ndump\n"), 0) << err.str();
    const json start = LastDump();
    EXPECT_EQ(start.at("money"), 200);  // the starting coins
    EXPECT_EQ(start.at("question").at("number"), 1);
    const std::string answer = start.at("question").at("words").at(0);
    ASSERT_FALSE(answer.empty());
    ASSERT_EQ(start.at("pool").size(), 20u);
    for (const auto& slot : start.at("slots")) {
        EXPECT_EQ(slot.at("letter"), "");
        EXPECT_EQ(slot.at("state"), "Default");
        EXPECT_FALSE(slot.at("blocked"));
        EXPECT_TRUE(slot.at("shown"));
    }

    ASSERT_EQ(Run("type " + answer + "\ndump\n"), 0) << err.str();
    const json filled = LastDump();
    std::string letters;
    for (const auto& slot : filled.at("slots")) {
        EXPECT_EQ(slot.at("letter"), slot.at("required"));
        EXPECT_TRUE(slot.at("bound"));
        letters += slot.at("letter").get<std::string>();
    }
    EXPECT_EQ(letters, answer);
    // One bound tile for each slot: a five-letter answer must leave 5 of the 20 tiles bound, so no
    // letter has taken a second one.
    int bound = 0;
    for (const auto& tile : filled.at("pool")) {
        bound += tile.at("bound").get<bool>() ? 1 : 0;
    }
    EXPECT_EQ(bound, static_cast<int>(filled.at("slots").size()));
    EXPECT_TRUE(
        harness.LogContains("[ThemeGameSceneController] CheckAnswerAndOpenResultMenu : " + answer));
}

// A wrong answer's dialog closed with the back key, then a hint: the slots look unjudged again,
// and the letters stay where they were.
TEST_F(GameSceneScriptTest, AWrongAnswerClosedWithBackLeavesNoSlotJudged) {
    // '?' gets a tile where the '7' of the next test finds none, so the script runs through and
    // the answer is judged wrong.
    ASSERT_EQ(Run("tap playButton\nframes 1\ntype ?????\ndump\n"), 0) << err.str();
    const json judged = LastDump();
    ASSERT_EQ(judged.at("result").at("kind"), "wrong");
    std::vector<std::string> letters;
    for (const auto& slot : judged.at("slots")) {
        EXPECT_EQ(slot.at("state"), "Wrong");
        letters.push_back(slot.at("letter"));
    }

    ASSERT_EQ(Run("back\nframes 1\ndump\n"), 0) << err.str();
    const json closed = LastDump();
    EXPECT_TRUE(closed.at("result").is_null());
    for (std::size_t i = 0; i < closed.at("slots").size(); ++i) {
        EXPECT_EQ(closed.at("slots").at(i).at("state"), "Default") << "slot " << i;
        EXPECT_EQ(closed.at("slots").at(i).at("letter"), letters.at(i)) << "slot " << i;
    }

    ASSERT_EQ(Run("tap firstAndLastButton\ntap yesButton\nwait 0.3\ndump\n"), 0) << err.str();
    const json hinted = LastDump();  // kept: a range over a part of a temporary outlives it
    for (const auto& slot : hinted.at("slots")) {
        EXPECT_NE(slot.at("state"), "Wrong");
    }
}

TEST_F(GameSceneScriptTest, ALetterNoFreeTileCarriesStopsTheScriptAtItsLine) {
    EXPECT_EQ(Run("tap playButton\nframes 1\n\ntype 7\ndump\n"), 2);
    EXPECT_EQ(err.str(), "picquiz: script line 4: no free pool tile carries '7'\n");
    EXPECT_EQ(out.str(), "");
}

TEST_F(GameSceneScriptTest, TypingOutsideTheGameSceneSaysSo) {
    // The hook is registered but the menu is still the loaded scene, so the refusal comes from the
    // hook.
    EXPECT_EQ(Run("frames 1\ntype A\n"), 2);
    EXPECT_EQ(err.str(), "picquiz: script line 2: type failed: the game scene is not loaded\n");
}

}  // namespace
