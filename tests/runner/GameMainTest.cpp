#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Context.h"
#include "engine/Log.h"
#include "platform/sqlite/DataDirLock.h"
#include "runner/desktop/CommandLine.h"
#include "runner/desktop/GameMain.h"
#include "support/ScopedEnv.h"
#include "support/ScopedTempDir.h"

namespace {
namespace fs = std::filesystem;

class GameMainTest : public ::testing::Test {
protected:
    std::string WriteScript(const std::string& text) {
        return dir_.Write("script.txt", text).string();
    }
    int Main(const std::vector<std::string>& args) {
        out_.str("");
        err_.str("");
        return GameMain(args, out_, err_);
    }

    testing_support::ScopedTempDir dir_{"picquiz-main"};
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(GameMainTest, HeadlessScriptRunsTheFirstSceneOverAFreshDataFolder) {
    const fs::path data = dir_ / "data";
    const std::string script = WriteScript("frames 1\ntap playButton\ndump\nscreenshot " +
                                           (dir_ / "shot.png").string() + "\nquit\n");
    ASSERT_EQ(Main({"--headless", "--data-dir", data.string(), "--lang", "ru", "--seed", "7",
                    "--script", script}),
              0)
        << err_.str();
    const auto dump = nlohmann::json::parse(out_.str());
    EXPECT_EQ(dump.at("scene"), "GameScreenTheme") << "Play opened the game";
    EXPECT_EQ(dump.at("dialogs"), nlohmann::json::array());
    EXPECT_EQ(dump.at("locale"), "ru") << "--lang ru: a Russian device";
    EXPECT_TRUE(fs::is_regular_file(data / "prefs.sqlite3"));
    EXPECT_GT(fs::file_size(dir_ / "shot.png"), 1000u);

    // A second run in the same process starts clean.
    ASSERT_EQ(Main({"--headless", "--data-dir", data.string(), "--script", WriteScript("dump\n")}),
              0)
        << err_.str();
    EXPECT_EQ(nlohmann::json::parse(out_.str()).at("scene"), "MainMenu");
}

TEST_F(GameMainTest, TheBackKeyInTheMenuEndsTheRunCleanly) {
    const fs::path data = dir_ / "data";
    ASSERT_EQ(Main({"--headless", "--data-dir", data.string(), "--script",
                    WriteScript("frames 1\nback\ndump\n")}),
              0)
        << err_.str();
    EXPECT_EQ(err_.str(), "picquiz: the game quit at script line 2\n");
    EXPECT_EQ(out_.str(), "") << "nothing runs after the quit";
}

// The first frame does not wait for the sound device: it opens once that frame is shown (the
// disk driver makes its file when it opens).
TEST_F(GameMainTest, TheSoundDeviceOpensOnlyOnceTheFirstFrameIsShown) {
    const fs::path recording = dir_ / "sound.raw";
    const testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    const testing_support::ScopedEnv output("SDL_DISKAUDIOFILE", recording.string());
    for (const auto& [frames, opened] : {std::pair{"1", false}, std::pair{"3", true}}) {
        SCOPED_TRACE(std::string("--quit-after ") + frames);
        fs::remove(recording);
        EXPECT_EQ(
            Main({"--headless", "--data-dir", (dir_ / "data").string(), "--quit-after", frames}), 0)
            << err_.str();
        EXPECT_EQ(fs::exists(recording), opened);
    }
}

TEST_F(GameMainTest, AStoreThatDoesNotOpenStopsTheGameAndStaysAsItWas) {
    const fs::path data = dir_ / "data";
    fs::create_directories(data);
    const std::string garbage(4096, 'x');
    std::ofstream(data / "prefs.sqlite3", std::ios::binary) << garbage;
    EXPECT_EQ(Main({"--headless", "--data-dir", data.string(), "--script", WriteScript("dump\n")}),
              1);
    EXPECT_EQ(err_.str().rfind("picquiz: ", 0), 0u) << err_.str();
    EXPECT_NE(err_.str().find("prefs.sqlite3"), std::string::npos) << err_.str();
    EXPECT_EQ(out_.str(), "") << "no scene ran";
    std::ifstream in(data / "prefs.sqlite3", std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, garbage);
}

// Two games on one folder would each keep their values in memory, and the second writer would
// undo the first one's progress: the second refuses to start, touching nothing there.
TEST_F(GameMainTest, ASecondGameOnTheSameDataFolderRefusesToStartWithOneLine) {
    const fs::path data = dir_ / "data";
    const std::string script = WriteScript("dump\n");
    {
        const platform::DataDirLock first = platform::DataDirLock::Acquire(data);
        EXPECT_EQ(Main({"--headless", "--data-dir", data.string(), "--script", script}), 1);
        EXPECT_EQ(err_.str(), "picquiz: the data folder '" + data.string() +
                                  "' is in use by another game: close it first, or give this "
                                  "one another folder with --data-dir\n");
        EXPECT_EQ(out_.str(), "") << "no scene ran";
        EXPECT_FALSE(fs::exists(data / "prefs.sqlite3")) << "the store is not touched";
    }
    EXPECT_EQ(Main({"--headless", "--data-dir", data.string(), "--script", script}), 0)
        << err_.str();
    EXPECT_FALSE(platform::DataDirLock::IsHeld(data)) << "a game that ended holds nothing";
}

// Where SDL finds no display it draws on an offscreen surface: a window no one sees, which would
// play on unseen and say nothing.
TEST_F(GameMainTest, WithoutADisplayTheGameSaysSoInOneLine) {
    const testing_support::ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    const testing_support::ScopedEnv x11("DISPLAY", nullptr);
    const testing_support::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    EXPECT_EQ(Main({"--data-dir", (dir_ / "data").string(), "--quit-after", "2"}), 1);
    EXPECT_EQ(err_.str(), "picquiz: no display: set DISPLAY, or run with --headless\n");
    EXPECT_FALSE(fs::exists(dir_ / "data" / "prefs.sqlite3")) << "it stopped before its store";
    EXPECT_EQ(Main({"--headless", "--data-dir", (dir_ / "data").string(), "--quit-after", "2"}), 0)
        << err_.str();
}

TEST_F(GameMainTest, BadOptionsPrintTheUsageAndGiveStatusTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--fullscreen"},           {"--seed", "-3"},      {"--seed", "12x"},   {"--lang"},
        {"--headless", "--script"}, {"--quit-after", "0"}, {"--size", "0x960"}, {"--size", "540"},
        {"--size", "540x960x2"},    {"--size", "9000x10"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.front());
        EXPECT_EQ(Main(args), 2);
        EXPECT_EQ(err_.str().rfind("picquiz: ", 0), 0u);
        EXPECT_NE(err_.str().find("usage: picquiz"), std::string::npos);
    }
    EXPECT_EQ(Main({"--headless", "--script", (dir_ / "missing.txt").string()}), 2);
    EXPECT_NE(err_.str().find("cannot read the script"), std::string::npos);
    // A folder reads as an empty script, /dev/zero as an endless one.
    for (const std::string& script : {dir_.Path().string(), std::string("/dev/zero")}) {
        SCOPED_TRACE(script);
        EXPECT_EQ(Main({"--headless", "--script", script}), 2);
        EXPECT_EQ(err_.str(), "picquiz: the script '" + script + "' is not a regular file\n");
    }
    EXPECT_EQ(Main({"--help"}), 0);
    EXPECT_NE(out_.str().find("--data-dir DIR"), std::string::npos);
    std::ofstream full("/dev/full");
    EXPECT_EQ(GameMain({"--help"}, full, err_), 1) << "the usage could not be written";
}

TEST_F(GameMainTest, TheGameDoesNotStartWithoutItsCatalogue) {
    std::ofstream(dir_ / "a-file") << "x";
    fs::create_directories(dir_ / "empty");
    struct Case {
        fs::path resources;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {dir_ / "nonexistent", "picquiz: no resources folder '" + (dir_ / "nonexistent").string()},
        {dir_ / "a-file", "picquiz: no resources folder '" + (dir_ / "a-file").string()},
        {dir_ / "empty", "picquiz: the resources folder '" + (dir_ / "empty").string() +
                             "' has no usable catalogue: question catalogue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resources);
        EXPECT_EQ(Main({"--headless", "--data-dir", (dir_ / "data").string(), "--resources",
                        c.resources.string(), "--script", WriteScript("dump\n")}),
                  1);
        EXPECT_EQ(err_.str().rfind(c.expected, 0), 0u) << err_.str();
        EXPECT_EQ(out_.str(), "") << "no scene ran";
    }
}

TEST_F(GameMainTest, ABrokenPictureIsNamedInTheLogAndTheGamePlaysOnWithoutIt) {
    const fs::path resources = dir_ / "resources";
    fs::copy(PICQUIZ_RESOURCES_DIR, resources, fs::copy_options::recursive);
    // An edited header: 23200 pixels a side, and a checksum that no longer holds.
    std::fstream icon(resources / "ui" / "icon.png",
                      std::ios::binary | std::ios::in | std::ios::out);
    icon.seekp(16);
    icon.write("\x00\x00\x5a\xa0\x00\x00\x5a\xa0", 8);
    icon.close();
    std::vector<std::string> log;
    // The run's lines reach the sink of the context around it.
    const engine::Context around;
    engine::Debug::SetSink([&](const std::string& line) { log.push_back(line); });
    const int status = Main({"--headless", "--data-dir", (dir_ / "data").string(), "--resources",
                             resources.string(), "--script", WriteScript("frames 2\ndump\n")});
    ASSERT_EQ(status, 0) << err_.str();
    EXPECT_EQ(nlohmann::json::parse(out_.str()).at("scene"), "MainMenu");
    const std::string file = (resources / "ui" / "icon.png").string();
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [&](const std::string& line) {
                               return line.rfind(
                                          "[Sprites] cannot decode 'ui/icon' (" + file + "): PNG: ",
                                          0) == 0;
                           }),
              log.end());
}

// The real service holder over house ads: the banner and a video are there once loaded, and
// with --ads-fail neither ever is (the dump's "ad" field tells).
TEST_F(GameMainTest, AdsLoadUnlessEveryLoadIsToldToFail) {
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "--ads-fail" : "ads load");
        std::vector<std::string> args = {"--headless", "--data-dir", (dir_ / "data").string(),
                                         "--script", WriteScript("dump\nwait 6\ndump\n")};
        if (fail) {
            args.push_back("--ads-fail");
        }
        ASSERT_EQ(Main(args), 0) << err_.str();
        std::istringstream lines(out_.str());
        std::string before;
        std::string after;
        std::getline(lines, before);
        std::getline(lines, after);
        const auto start = nlohmann::json::parse(before).at("ad");
        const auto end = nlohmann::json::parse(after).at("ad");
        EXPECT_EQ(start, (nlohmann::json{{"overlay", false},
                                         {"secondsLeft", 0.0},
                                         {"videoLoaded", false},
                                         {"banner", false}}));
        EXPECT_EQ(end.at("videoLoaded"), !fail);
        EXPECT_EQ(end.at("banner"), !fail);
        EXPECT_EQ(end.at("overlay"), false);
    }
}

// The usage is made from the table the parser reads: every option it names is read.
TEST(CommandLineTest, EveryOptionTheUsageNamesIsRead) {
    std::istringstream usage(UsageText());
    int options = 0;
    for (std::string line; std::getline(usage, line) && line.rfind("script", 0) != 0;) {
        if (line.rfind("  -", 0) != 0) {
            continue;
        }
        std::istringstream words(line);
        std::string name;
        std::string argument;
        words >> name >> argument;
        std::vector<std::string> args = {name};
        // An argument is in capitals ("DIR", "N"); the help text follows in small letters.
        if (!argument.empty() &&
            std::all_of(argument.begin(), argument.end(), [](char c) { return std::isupper(c); })) {
            args.push_back(argument == "SIZE" ? "540x960" : "1");
        }
        SCOPED_TRACE(line);
        EXPECT_EQ(ParseCommandLine(args).error, "");
        ++options;
    }
    EXPECT_EQ(options, 15);
}

TEST(CommandLineTest, ReadsEveryOption) {
    const auto result = ParseCommandLine({"--headless",
                                          "--data-dir",
                                          "/d",
                                          "--lang",
                                          "uk",
                                          "--seed",
                                          "18446744073709551615",
                                          "--script",
                                          "s.txt",
                                          "--resources",
                                          "/r",
                                          "--ads-fail",
                                          "--cloud-dir",
                                          "/c",
                                          "--cloud-url",
                                          "redis://h",
                                          "--player",
                                          "p",
                                          "--quit-after",
                                          "1",
                                          "--size",
                                          "1080x1920"});
    ASSERT_EQ(result.error, "");
    EXPECT_TRUE(result.options.headless);
    EXPECT_TRUE(result.options.adsFail);
    EXPECT_FALSE(ParseCommandLine({"--headless"}).options.adsFail);
    EXPECT_EQ(result.options.dataDir, "/d");
    EXPECT_EQ(result.options.language, "uk");
    EXPECT_EQ(result.options.seed, 18446744073709551615ull);
    EXPECT_EQ(result.options.script, "s.txt");
    EXPECT_EQ(result.options.resources, "/r");
    EXPECT_EQ(result.options.cloudDir, "/c");
    EXPECT_EQ(result.options.cloudUrl, "redis://h");
    EXPECT_EQ(result.options.player, "p");
    EXPECT_EQ(result.options.quitAfterFrames, 1);
    EXPECT_EQ(result.options.size, (std::pair{1080, 1920}));
    EXPECT_FALSE(ParseCommandLine({}).options.quitAfterFrames);
    EXPECT_FALSE(ParseCommandLine({}).options.size);
}

}  // namespace
