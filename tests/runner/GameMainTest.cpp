#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "runner/CommandLine.h"
#include "runner/GameMain.h"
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
    EXPECT_EQ(engine::Application::GetSystemLanguage(), engine::SystemLanguage::Russian);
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

TEST_F(GameMainTest, BadOptionsPrintTheUsageAndGiveStatusTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--fullscreen"}, {"--seed", "-3"},           {"--seed", "12x"},
        {"--lang"},       {"--headless", "--script"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.front());
        EXPECT_EQ(Main(args), 2);
        EXPECT_EQ(err_.str().rfind("picquiz: ", 0), 0u);
        EXPECT_NE(err_.str().find("usage: picquiz"), std::string::npos);
    }
    EXPECT_EQ(Main({"--headless", "--script", (dir_ / "missing.txt").string()}), 2);
    EXPECT_NE(err_.str().find("cannot read the script"), std::string::npos);
    EXPECT_EQ(Main({"--help"}), 0);
    EXPECT_NE(out_.str().find("--data-dir DIR"), std::string::npos);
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

TEST(CommandLineTest, ReadsEveryOption) {
    const auto result = ParseCommandLine({"--headless", "--data-dir", "/d", "--lang", "uk",
                                          "--seed", "18446744073709551615", "--script", "s.txt",
                                          "--resources", "/r", "--ads-fail", "--cloud-dir", "/c",
                                          "--cloud-url", "redis://h", "--player", "p"});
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
}

}  // namespace
