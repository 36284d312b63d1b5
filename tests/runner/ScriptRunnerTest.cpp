/*
 * Feeds scripts to the runner over the main menu and checks what comes back: the exit status, the
 * dumps, the error text, the game time that passed and the pixels of a screenshot. Run starts each
 * script with empty streams but on the same engine, so the scene and the clock carry over from one
 * script to the next within a test. Status 0 is a script that ended well, 1 is output that could
 * not be written, and 2 is a line that could not be carried out. A command registered in this file
 * shows that the runner takes commands from outside itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ScriptHooks.h"
#include "engine/Time.h"
#include "platform/sdl/FrameTransform.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "runner/DialogDumpFields.h"
#include "runner/ScriptCommand.h"
#include "runner/ScriptRunner.h"
#include "scenes/Scenes.h"
#include "support/EngineHarness.h"
#include "support/ScopedTempDir.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// Splits at newlines. The newline that ends the text adds no empty line, so the result of a script
// with one dump has exactly one entry.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The main menu on a headless SDL backend.
class ScriptRunnerTest : public ::testing::Test {
protected:
    ScriptRunnerTest() : backend_(platform::sdl::SdlBackend::Options{true}) {
        RegisterScenes(harness_.Engine());
        harness_.Engine().LoadSceneNow("MainMenu");
    }

    int Run(const std::string& script) { return Run(script, out_); }
    // The caller may pass a stream of its own, such as one that fails on writing. out_ is emptied
    // even then, so Dumps never sees the output of an earlier script.
    int Run(const std::string& script, std::ostream& out) {
        out_.str("");
        err_.str("");
        std::istringstream in(script);
        return RunScript(harness_.Engine(), &backend_, in, out, err_);
    }
    // Expects a script whose output is dumps alone, since a line printed by another command, such
    // as echo, would be parsed as well.
    std::vector<json> Dumps() const {
        std::vector<json> dumps;
        for (const auto& line : Lines(out_.str())) {
            dumps.push_back(
                json::parse(line));  // throws on anything that is not one JSON object a line
        }
        return dumps;
    }
    // Tells apart an object that is in the dump but carries no text from one that is not in the
    // dump at all. Both come back as marker strings, so a failed comparison shows which of the two
    // it was.
    static std::string TextAt(const json& dump, const std::string& path) {
        for (const auto& object : dump.at("objects")) {
            if (object.at("path") == path) {
                return object.value("text", std::string("<no text>"));
            }
        }
        return "<no object>";
    }

    testing_support::EngineHarness harness_;
    platform::sdl::SdlBackend backend_;
    std::ostringstream out_;
    std::ostringstream err_;
    testing_support::ScopedTempDir dir_{"picquiz-runner"};
};

TEST_F(ScriptRunnerTest, DumpListsActiveObjectsWithTextsAndTapClicksTheButton) {
    ASSERT_EQ(Run("# the menu before and after two clicks\n"
                  "\n"
                  "frames 2\n"
                  "dump\n"
                  "tap achievementsButton   # by name\n"
                  "tap SceneRoot/Canvas/settingsButton\n"
                  "dump\n"),
              0)
        << err_.str();
    const auto dumps = Dumps();
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0].at("scene"), "MainMenu");
    std::vector<std::string> paths;
    for (const auto& object : dumps[0].at("objects")) {
        paths.push_back(object.at("path"));
        EXPECT_FALSE(object.at("name").get<std::string>().empty());
    }
    // Hierarchy order: the scene's objects, then the service holder of the persistent scene.
    ASSERT_GE(paths.size(), 4u);
    EXPECT_EQ(paths[0], "SceneRoot");
    EXPECT_EQ(paths[1], "SceneRoot/Canvas");
    EXPECT_EQ(paths.back(), "StaticContainer");
    // A parent comes before its child. A missing label would pass here, as find then gives the
    // end; the text check below is what shows that the label is there.
    EXPECT_LT(std::find(paths.begin(), paths.end(), "SceneRoot/Canvas/playButton"),
              std::find(paths.begin(), paths.end(), "SceneRoot/Canvas/playButton/label"));
    EXPECT_EQ(TextAt(dumps[0], "SceneRoot/Canvas/playButton/label"), "Play");
    EXPECT_EQ(TextAt(dumps[0], "SceneRoot/Canvas/logo"), "<no text>");
    // The first dump was taken before the taps, so the dialog must not be in it yet. The second
    // dump finds it under the same path.
    EXPECT_EQ(TextAt(dumps[0], "SceneRoot/Canvas/SettingsDialog"), "<no object>");
    // Both taps clicked: the toast of the one, the dialog of the other.
    EXPECT_NE(TextAt(dumps[1], "SceneRoot/Canvas/Toast/text"), "<no object>");
    EXPECT_EQ(TextAt(dumps[1], "SceneRoot/Canvas/SettingsDialog/panel/title"), "Settings");
}

// A UI object's rect is where a person clicks it in a window of the default size: the middle
// of each button's rect, read back as the window reads a click, lands on that button.
TEST_F(ScriptRunnerTest, DumpGivesEachUiObjectsRectInWindowPixels) {
    ASSERT_EQ(Run("frames 2\ntap settingsButton\ndump\n"), 0) << err_.str();
    const json dump = Dumps().at(0);
    std::map<std::string, json> rects;
    for (const auto& object : dump.at("objects")) {
        if (object.contains("rect")) {
            rects[object.at("path")] = object.at("rect");
        }
    }
    // A rect is x, y, width and height, counted from the top left of the window.
    EXPECT_EQ(rects.at("SceneRoot/Canvas"), json::array({0, 0, 540, 960})) << "the whole frame";
    EXPECT_EQ(rects.count("SceneRoot"), 0u) << "no size, no rect";
    EXPECT_EQ(rects.count("StaticContainer"), 0u);
    // A second headless backend serves only to turn window pixels into world points, the way a
    // click is read.
    const platform::sdl::SdlBackend window(platform::sdl::SdlBackend::Options{true});
    for (const std::string path : {"SceneRoot/Canvas/SettingsDialog/panel/closeButton",
                                   "SceneRoot/Canvas/SettingsDialog/panel/saveButton",
                                   "SceneRoot/Canvas/SettingsDialog/panel/soundButton"}) {
        const json& rect = rects.at(path);
        // The middle of the rect: for the whole canvas, 0 + 540 / 2 gives x = 270 and 0 + 960 / 2
        // gives y = 480.
        const float x = rect[0].get<float>() + rect[2].get<float>() / 2;
        const float y = rect[1].get<float>() + rect[3].get<float>() / 2;
        EXPECT_GT(rect[2].get<int>(), 20) << path;
        const engine::GameObject* hit = harness_.Engine().HitTest(window.WindowToWorld(x, y));
        ASSERT_NE(hit, nullptr) << path;
        const engine::GameObject& button = harness_.Find(path);
        // The topmost object at that point may be a child of the button, such as its label, and a
        // click there still belongs to the button.
        EXPECT_TRUE(hit == &button || hit->IsDescendantOf(button))
            << path << " hit " << hit->Path();
    }
}

TEST_F(ScriptRunnerTest, DumpReportsTheOpenDialogsOldestFirstAndTheToast) {
    RegisterDialogDumpFields();
    RegisterDialogDumpFields();  // once is enough: no field is written twice
    // Four dumps: the bare menu, the open settings dialog, the toast after the dialog was closed
    // with back, and the menu once 2.6 seconds have let the toast go.
    ASSERT_EQ(Run("frames 1\n"
                  "dump\n"
                  "tap settingsButton\n"
                  "dump\n"
                  "back\n"
                  "tap achievementsButton\n"
                  "dump\n"
                  "wait 2.6\n"
                  "dump\n"),
              0)
        << err_.str();
    const auto dumps = Dumps();
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_EQ(dumps[0].at("dialogs"), json::array());
    EXPECT_EQ(dumps[0].at("toast"), nullptr);
    EXPECT_EQ(dumps[1].at("dialogs"), json::array({"SettingsDialog"}));
    EXPECT_EQ(dumps[2].at("dialogs"), json::array());
    EXPECT_EQ(dumps[2].at("toast"), "Coming soon!");
    EXPECT_EQ(dumps[3].at("toast"), nullptr) << "the toast hid itself";
    EXPECT_EQ(dumps[3].at("scene"), "MainMenu");
}

TEST_F(ScriptRunnerTest, ABadLineStopsTheScriptWithStatusTwoNamingTheLine) {
    struct Case {
        std::string script;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"dump\njump 3\ndump\n", "picquiz: script line 2: unknown command 'jump'"},
        {"dump\n# comment\ntap nothingHere\ndump\n",
         "picquiz: script line 3: no active object named 'nothingHere'"},
        {"dump\ntap Canvas/missing\n",
         "picquiz: script line 2: no active object at path 'Canvas/missing'"},
        {"dump\ntap label#9\n", "picquiz: script line 2: no active object 'label#9'"},
        {"dump\nframes -1\n", "picquiz: script line 2: frames needs a count"},
        {"dump\nframes ten\n", "picquiz: script line 2: frames needs a count"},
        {"dump\nwait\n", "picquiz: script line 2: wait needs seconds"},
        {"dump\nwait nan\n", "picquiz: script line 2: wait needs seconds"},
        {"dump\nback now\n", "picquiz: script line 2: back takes no argument"},
        {"dump\ntap\n", "picquiz: script line 2: tap needs an object path"},
        {"dump\ntype AB\n", "picquiz: script line 2: type needs the game scene"},
        // Letters that are not well-formed UTF-8: a bad lead byte, overlong forms, a surrogate,
        // beyond U+10FFFF, a character cut short.
        {"dump\ntype A\xF5\x80\x80\x80\n", "picquiz: script line 2: type needs UTF-8 letters"},
        {"dump\ntype \xE0\x80\xAF\n", "picquiz: script line 2: type needs UTF-8 letters"},
        {"dump\ntype \xF0\x80\x80\xAF\n", "picquiz: script line 2: type needs UTF-8 letters"},
        {"dump\ntype \xED\xA0\x80\n", "picquiz: script line 2: type needs UTF-8 letters"},
        {"dump\ntype \xF4\x90\x80\x80\n", "picquiz: script line 2: type needs UTF-8 letters"},
        {"dump\ntype \xD0\n", "picquiz: script line 2: type needs UTF-8 letters"},
        {"dump\ntype \xEF\xBF\xBD\n", "picquiz: script line 2: type needs the game scene"},
        {"dump\nscreenshot\n", "picquiz: script line 2: screenshot needs a file name"},
        // Control bytes reach the terminal escaped, and what is quoted is cut short.
        {"dump\njump\x1b[2J\x07\x7f\xc2\x9b" + std::string(1, '\0') + "\n",
         "picquiz: script line 2: unknown command 'jump\\x1B[2J\\x07\\x7F\\x9B\\x00'\n"},
        {"dump\n" + std::string(300, 'x') + "\n",
         "picquiz: script line 2: unknown command '" + std::string(64, 'x') + "...'\n"},
        {"dump\nwait " + std::string(63, '9') + "\xd0\x96\n",  // not cut inside a character
         "picquiz: script line 2: wait needs seconds from 0 to 166666, not '" +
             std::string(63, '9') + "...'\n"},
        {"dump\nwait 1e400\n", "picquiz: script line 2: wait needs seconds from 0 to 166666"},
        // A line beyond the limit is neither read on nor quoted.
        {"dump\n" + std::string(10'000'000, 'a') + "\ndump\n",
         "picquiz: script line 2: longer than 8192 bytes\n"},
    };
    for (const auto& c : cases) {
        // One of the scripts is ten million bytes long, so the trace shows just its start.
        SCOPED_TRACE(c.script.substr(0, 80));
        EXPECT_EQ(Run(c.script), 2);
        // rfind from position 0 can match only at the very start, which makes it a test for a
        // prefix.
        EXPECT_EQ(err_.str().rfind(c.expected, 0), 0u) << err_.str().substr(0, 200);
        EXPECT_LT(err_.str().size(), 200u);
        EXPECT_EQ(Dumps().size(), 1u) << "only the lines before the bad one run";
    }
}

// A command of its own, registered here: the runner finds it, keeps to the argument it names,
// and the usage lists it, with nothing added to the runner.
std::vector<std::string> echoed;
// Registered while the program's globals are set up, so the command is there before the tests of
// this file run. The function returns 0 to let the script go on; another value ends it with that
// status, and the runner puts the line number in front of the error text.
const ScriptCommand::Registration echo({
    .name = "echo",
    .argument = "TEXT",
    .needs = "a text",
    .run =
        [](ScriptRunner& runner, const std::string& argument, std::ostream& out,
           std::string& error) {
            if (argument == "fail") {
                error = "echo failed on purpose";
                return ScriptRunner::OutputFailed;
            }
            echoed.push_back(argument);
            out << argument << '\n';
            // Runs two fixed steps, so the test can see that a command is able to move game time.
            runner.Frames(2);
            return 0;
        },
});

TEST_F(ScriptRunnerTest, ACommandRegisteredAnywhereRunsWithTheArgumentItNames) {
    echoed.clear();
    const double start = engine::Time::GameTime();
    // The comment and the blanks before it are cut off, while the blank inside the argument stays.
    // Nothing after quit runs, so "never" is not recorded.
    EXPECT_EQ(Run("echo hello there  # a comment\nquit\necho never\n"), 0) << err_.str();
    EXPECT_EQ(echoed, std::vector<std::string>{"hello there"});
    EXPECT_EQ(out_.str(), "hello there\n");
    EXPECT_NEAR(engine::Time::GameTime() - start, 2 * ScriptRunner::FixedStep, 1e-6);
    EXPECT_EQ(Run("echo\n"), 2);
    EXPECT_EQ(err_.str(), "picquiz: script line 1: echo needs a text\n");
    EXPECT_EQ(Run("echo fail\n"), 1);
    EXPECT_EQ(err_.str(), "picquiz: script line 1: echo failed on purpose\n");
    EXPECT_NE(ScriptCommand::Usage().find(" | echo TEXT | "), std::string::npos)
        << ScriptCommand::Usage();
    // The list is sorted by name, not by registration: echo stands between dump and frames
    // although it is registered in this file.
    EXPECT_EQ(ScriptCommand::Usage().rfind("back | dump | echo TEXT | frames N | quit | ", 0), 0u)
        << "by name";
}

TEST_F(ScriptRunnerTest, ALeadingByteOrderMarkIsSkippedAndATooSmallWaitIsNoWait) {
    const double start = engine::Time::GameTime();
    // The literal is split after \xBF because the d of dump is a hex digit and would be read as
    // part of the escape. Both waits are too small for a double and count as zero, whereas 1e400
    // in the bad-line test is refused.
    ASSERT_EQ(Run("\xEF\xBB\xBF"
                  "dump\nwait 1e-400\nwait 0.0000001e-330\n"),
              0)
        << err_.str();
    EXPECT_EQ(Dumps().size(), 1u);
    // Exact equality is meant: not a single frame may have run.
    EXPECT_EQ(engine::Time::GameTime(), start);
    // Only before the first line: later, it is a character like any other.
    EXPECT_EQ(Run("dump\n\xEF\xBB\xBF"
                  "dump\n"),
              2);
    EXPECT_EQ(err_.str(),
              "picquiz: script line 2: unknown command '\xEF\xBB\xBF"
              "dump'\n");
}

TEST_F(ScriptRunnerTest, OutputThatCannotBeWrittenStopsTheScriptWithStatusOne) {
    struct Case {
        std::string script;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"dump\nquit\n", "picquiz: script line 1: cannot write the dump\n"},
        {"screenshot /dev/full\nquit\n",
         "picquiz: script line 1: cannot write the screenshot '/dev/full'\n"},
        {"screenshot " + (dir_ / "no-such-folder" / "x.png").string() + "\n",
         "picquiz: script line 1: cannot write the screenshot '"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // On Linux this device opens normally and refuses every write for lack of space. The
        // stream buffers, so the failure appears only when the data is flushed.
        std::ofstream full("/dev/full");
        ASSERT_TRUE(full);
        EXPECT_EQ(Run(c.script, full), 1);
        EXPECT_EQ(err_.str().rfind(c.expected, 0), 0u) << err_.str();
    }
}

TEST_F(ScriptRunnerTest, WaitRunsFramesForTheGameTimeAndQuitEndsTheScript) {
    const double start = engine::Time::GameTime();
    // The line after quit would give status 2 if it were run. The time is 0.5 seconds plus 3
    // frames of a sixtieth, 0.55 in all.
    ASSERT_EQ(Run("wait 0.5\nframes 3\nquit\nthis would be an error\ndump\n"), 0) << err_.str();
    EXPECT_NEAR(engine::Time::GameTime() - start, 0.5 + 3.0 / 60.0, 1e-4);
    EXPECT_EQ(out_.str(), "");
}

TEST_F(ScriptRunnerTest, TypeTapsEachLetterThroughTheGameHookAndLetsItLand) {
    std::vector<std::string> tapped;
    // Stands in for the game scene: it records what it is given and reports with false that no
    // tile carries the letter.
    ScriptHooks::SetLetterTapper([&](const std::string& letter) {
        tapped.push_back(letter);
        return letter != "Z";
    });
    const double start = engine::Time::GameTime();
    ASSERT_EQ(Run("type КОТ cat\n"), 0) << err_.str();
    // The hook gets whole characters, not bytes: each Cyrillic letter is two bytes long in UTF-8.
    // The blank between the words is skipped, so six taps at 0.2 seconds each take 1.2 seconds.
    EXPECT_EQ(tapped, (std::vector<std::string>{"К", "О", "Т", "c", "a", "t"}));
    EXPECT_NEAR(engine::Time::GameTime() - start, 6 * 0.2, 0.05) << "each flight gets its time";

    tapped.clear();
    EXPECT_EQ(Run("dump\ntype AZB\n"), 2);
    EXPECT_EQ(err_.str(), "picquiz: script line 2: no free pool tile carries 'Z'\n");
    // The refused Z was still offered to the hook, but B was not: typing stops at the first letter
    // that fails.
    EXPECT_EQ(tapped, (std::vector<std::string>{"A", "Z"}));
}

TEST_F(ScriptRunnerTest, ScreenshotWritesAPngOfTheScene) {
    const fs::path file = dir_ / "menu.png";
    ASSERT_EQ(Run("frames 1\nscreenshot " + file.string() + "\n"), 0) << err_.str();
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses round the first iterator keep the line from being read as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    const auto image = platform::sdl::DecodeImage(bytes);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 540);
    ASSERT_EQ(image->height, 960);
    // Rows of 540 pixels, four bytes each: pixel (270, 480) starts at (480 * 540 + 270) * 4 =
    // 1037880. Alpha is left out. The index is not checked, so a point passed in must lie inside
    // the picture.
    auto pixel = [&](engine::Vec2 world) {
        const engine::Vec2 p = platform::sdl::FrameTransform().ToPixels(world);
        const auto index =
            (static_cast<std::size_t>(p.y) * 540 + static_cast<std::size_t>(p.x)) * 4;
        return std::vector<int>{image->rgba[index], image->rgba[index + 1], image->rgba[index + 2]};
    };
    // The play button's green and the background's violet around it.
    const engine::Rect button = harness_.Find("playButton").WorldRect();
    // Taken a tenth of the width in from the left edge, since the middle could fall on a letter.
    // The colours are compared by channel with a margin, so a slight change of shade does not
    // break the test.
    const auto green = pixel({button.x + button.width * 0.1f, button.y + button.height / 2});
    EXPECT_GT(green[1], green[0] + 60);
    EXPECT_GT(green[1], green[2] + 60);
    const auto violet = pixel({-2.5f, -2.0f});
    EXPECT_GT(violet[2], violet[1] + 40);
    EXPECT_GT(violet[0], violet[1]);
    // The label's white letters are there too.
    int bright = 0;
    const engine::Rect label = harness_.Find("SceneRoot/Canvas/playButton/label").WorldRect();
    // Walks along the middle of the label in steps of 0.01 world units. Neighbouring samples may
    // fall on the same pixel, so the count is of samples, not of pixels. All three channels must
    // be above 230, which the button's green cannot meet given the margin of 60 checked above.
    for (float x = label.x; x < label.x + label.width; x += 0.01f) {
        const auto p = pixel({x, label.y + label.height / 2});
        bright += p[0] > 230 && p[1] > 230 && p[2] > 230 ? 1 : 0;
    }
    EXPECT_GT(bright, 10);
}

}  // namespace
