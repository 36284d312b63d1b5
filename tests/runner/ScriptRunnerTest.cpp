#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ScriptHooks.h"
#include "engine/Time.h"
#include "platform/sdl/FrameTransform.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "runner/ScriptRunner.h"
#include "scenes/Scenes.h"
#include "support/EngineHarness.h"
#include "support/ScopedTempDir.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The placeholder main menu on a headless SDL backend.
class ScriptRunnerTest : public ::testing::Test {
protected:
    ScriptRunnerTest() : backend_(platform::sdl::SdlBackend::Options{true}) {
        RegisterScenes(harness_.Engine());
        harness_.Engine().LoadSceneNow("MainMenu");
    }
    ~ScriptRunnerTest() override { ScriptHooks::SetLetterTapper(nullptr); }

    int Run(const std::string& script) {
        out_.str("");
        err_.str("");
        std::istringstream in(script);
        return RunScript(harness_.Engine(), &backend_, in, out_, err_);
    }
    std::vector<json> Dumps() const {
        std::vector<json> dumps;
        for (const auto& line : Lines(out_.str())) {
            dumps.push_back(
                json::parse(line));  // throws on anything that is not one JSON object a line
        }
        return dumps;
    }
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
    ASSERT_EQ(Run("# the menu before and after a click\n"
                  "\n"
                  "frames 2\n"
                  "dump\n"
                  "tap playButton   # by name\n"
                  "dump\n"
                  "tap Canvas/playButton\n"),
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
    // The service holder lives on in the persistent scene, after the menu's objects.
    EXPECT_EQ(paths, (std::vector<std::string>{"Canvas", "Canvas/picture", "Canvas/title",
                                               "Canvas/playButton", "Canvas/playButton/label",
                                               "StaticContainer"}));
    EXPECT_EQ(TextAt(dumps[0], "Canvas/title"), "Picture Quiz · Угадай картинку");
    EXPECT_EQ(TextAt(dumps[0], "Canvas/playButton/label"), "Play · Играть");
    EXPECT_EQ(TextAt(dumps[0], "Canvas/picture"), "<no text>");
    EXPECT_EQ(TextAt(dumps[1], "Canvas/title"), "Clicked 1 · Нажато 1");
    int clicks = 0;
    for (const auto& line : harness_.LogLines()) {
        clicks += line.rfind("[Placeholder] click", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(clicks, 2) << "the tap by path clicks too";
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
        {"dump\ntap label#1\n", "picquiz: script line 2: no active object 'label#1'"},
        {"dump\nframes -1\n", "picquiz: script line 2: frames needs a count"},
        {"dump\nframes ten\n", "picquiz: script line 2: frames needs a count"},
        {"dump\nwait\n", "picquiz: script line 2: wait needs seconds"},
        {"dump\nwait nan\n", "picquiz: script line 2: wait needs seconds"},
        {"dump\nback now\n", "picquiz: script line 2: back takes no argument"},
        {"dump\ntap\n", "picquiz: script line 2: tap needs an object path"},
        {"dump\ntype AB\n", "picquiz: script line 2: type needs the game scene"},
        {"dump\nscreenshot\n", "picquiz: script line 2: screenshot needs a file name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Run(c.script), 2);
        EXPECT_EQ(err_.str().rfind(c.expected, 0), 0u) << err_.str();
        EXPECT_EQ(Dumps().size(), 1u) << "only the lines before the bad one run";
    }
}

TEST_F(ScriptRunnerTest, WaitRunsFramesForTheGameTimeAndQuitEndsTheScript) {
    const double start = engine::Time::GameTime();
    ASSERT_EQ(Run("wait 0.5\nframes 3\nquit\nthis would be an error\ndump\n"), 0) << err_.str();
    EXPECT_NEAR(engine::Time::GameTime() - start, 0.5 + 3.0 / 60.0, 1e-4);
    EXPECT_EQ(out_.str(), "");
}

TEST_F(ScriptRunnerTest, TypeTapsEachLetterThroughTheGameHookAndLetsItLand) {
    std::vector<std::string> tapped;
    ScriptHooks::SetLetterTapper([&](const std::string& letter) {
        tapped.push_back(letter);
        return letter != "Z";
    });
    const double start = engine::Time::GameTime();
    ASSERT_EQ(Run("type КОТ cat\n"), 0) << err_.str();
    EXPECT_EQ(tapped, (std::vector<std::string>{"К", "О", "Т", "c", "a", "t"}));
    EXPECT_NEAR(engine::Time::GameTime() - start, 6 * 0.2, 0.05) << "each flight gets its time";

    tapped.clear();
    EXPECT_EQ(Run("dump\ntype AZB\n"), 2);
    EXPECT_EQ(err_.str(), "picquiz: script line 2: no free pool tile carries 'Z'\n");
    EXPECT_EQ(tapped, (std::vector<std::string>{"A", "Z"}));
}

TEST_F(ScriptRunnerTest, ScreenshotWritesAPngOfTheScene) {
    const fs::path file = dir_ / "menu.png";
    ASSERT_EQ(Run("frames 1\nscreenshot " + file.string() + "\n"), 0) << err_.str();
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    const auto image = platform::sdl::DecodeImage(bytes);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 540);
    ASSERT_EQ(image->height, 960);
    auto pixel = [&](engine::Vec2 world) {
        const engine::Vec2 p = platform::sdl::FrameTransform().ToPixels(world);
        const auto index =
            (static_cast<std::size_t>(p.y) * 540 + static_cast<std::size_t>(p.x)) * 4;
        return std::vector<int>{image->rgba[index], image->rgba[index + 1], image->rgba[index + 2]};
    };
    // The button's green, left of its label, and the background's blue elsewhere.
    const engine::Rect button = harness_.Find("playButton").WorldRect();
    const auto green = pixel({button.x + button.width * 0.08f, button.y + button.height / 2});
    EXPECT_NEAR(green[0], 77, 3);
    EXPECT_NEAR(green[1], 176, 3);
    EXPECT_NEAR(green[2], 79, 3);
    const auto background = pixel({-2.5f, -4.5f});
    EXPECT_NEAR(background[0], 41, 3);
    EXPECT_NEAR(background[1], 51, 3);
    EXPECT_NEAR(background[2], 82, 3);
    // The title's white letters are there too.
    int bright = 0;
    const engine::Rect title = harness_.Find("title").WorldRect();
    for (float x = title.x; x < title.x + title.width; x += 0.01f) {
        const auto p = pixel({x, title.y + title.height / 2});
        bright += p[0] > 200 && p[1] > 200 && p[2] > 200 ? 1 : 0;
    }
    EXPECT_GT(bright, 10);

    EXPECT_EQ(Run("screenshot " + (dir_ / "no-such-folder" / "x.png").string() + "\n"), 2);
    EXPECT_NE(err_.str().find("script line 1: cannot write the screenshot"), std::string::npos)
        << err_.str();
}

}  // namespace
