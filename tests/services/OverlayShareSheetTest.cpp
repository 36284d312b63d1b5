#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "scenes/Scenes.h"
#include "services/OverlayShareSheet.h"
#include "support/EngineHarness.h"
#include "support/ScopedEnv.h"

namespace {
namespace fs = std::filesystem;
using testing_support::ScopedEnv;

// The main menu on a headless SDL backend, whose screenshot the share sheet saves, with a home,
// a configuration folder and a data folder of the test's own.
class OverlayShareSheetTest : public ::testing::Test {
protected:
    OverlayShareSheetTest()
        : dir_(fs::temp_directory_path() /
               ("picquiz-share-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          home_("HOME", (dir_ / "home").string()),
          config_("XDG_CONFIG_HOME", (dir_ / "config").string()),
          pictures_("XDG_PICTURES_DIR", nullptr),
          backend_(platform::sdl::SdlBackend::Options{true}) {
        fs::create_directories(dir_ / "home");
        fs::create_directories(dir_ / "config");
        engine::Application::SetScreenshotCapturer([this](const std::string& file) {
            backend_.Render();
            return backend_.SaveScreenshot(file);
        });
        engine::Application::SetClipboardWriter([this](const std::string& text) {
            clipboard_.push_back(text);
            return true;
        });
        RegisterScenes(harness_.Engine());
        harness_.Engine().LoadSceneNow("MainMenu");
        harness_.Frames(1);
    }
    ~OverlayShareSheetTest() override { fs::remove_all(dir_); }

    void WriteUserDirs(const std::string& line) {
        std::ofstream(dir_ / "config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                          << line << "\n";
    }
    std::vector<fs::path> Files(const fs::path& folder) const {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            files.push_back(entry.path());
        }
        return files;
    }

    testing_support::EngineHarness harness_;
    fs::path dir_;
    ScopedEnv home_;
    ScopedEnv config_;
    ScopedEnv pictures_;
    platform::sdl::SdlBackend backend_;
    std::vector<std::string> clipboard_;
};

TEST_F(OverlayShareSheetTest, SavesTheScreenCopiesTheMessageAndSaysWhereThePictureWent) {
    const fs::path pictures = dir_ / "home" / "Pictures";
    fs::create_directories(pictures);
    ScopedEnv env("XDG_PICTURES_DIR", pictures.string());
    OverlayShareSheet sheet(dir_ / "data");
    sheet.ShareScreenshot("Help me with this one!", {0.5f, 1.0f});

    const auto files = Files(pictures);
    ASSERT_EQ(files.size(), 1u);
    std::ifstream in(files[0], std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    const auto image = platform::sdl::DecodeImage(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 540);
    EXPECT_EQ(image->height, 960);
    EXPECT_EQ(clipboard_, std::vector<std::string>{"Help me with this one!"});

    EXPECT_EQ(harness_.TextOf("ShareOverlay/message"), "Help me with this one!");
    EXPECT_EQ(harness_.TextOf("ShareOverlay/pictureStatus"),
              "The picture is saved to " + files[0].string());
    EXPECT_EQ(harness_.TextOf("ShareOverlay/clipboardStatus"),
              "The message is copied to the clipboard.");
    EXPECT_TRUE(harness_.IsActive("ShareOverlay/pictureFrame/picture"));
    EXPECT_FALSE(fs::exists(dir_ / "data")) << "the pictures folder was there";

    // A second share takes a new name and the place of the first overlay.
    sheet.ShareScreenshot("Again", {});
    harness_.Frames(1);
    EXPECT_EQ(Files(pictures).size(), 2u);
    EXPECT_EQ(harness_.TextOf("ShareOverlay/message"), "Again");
    harness_.Tap(OverlayShareSheet::CloseButtonName);
    harness_.Frames(1);
    EXPECT_FALSE(harness_.IsActive(OverlayShareSheet::OverlayName));
}

TEST_F(OverlayShareSheetTest, ThePicturesFolderIsTheEnvironmentsThenUserDirsElseTheDataFolder) {
    const fs::path home = dir_ / "home";
    fs::create_directories(home / "Bilder");
    fs::create_directories(dir_ / "elsewhere");
    struct Case {
        std::optional<std::string> environment;
        std::optional<std::string> userDirs;
        fs::path expected;
    };
    const fs::path data = dir_ / "data";
    const std::vector<Case> cases = {
        {(dir_ / "elsewhere").string(), "XDG_PICTURES_DIR=\"$HOME/Bilder\"", dir_ / "elsewhere"},
        {std::nullopt, "XDG_PICTURES_DIR=\"$HOME/Bilder\"", home / "Bilder"},
        {std::nullopt, "  XDG_PICTURES_DIR=\"" + (dir_ / "elsewhere").string() + "\"",
         dir_ / "elsewhere"},
        {std::nullopt, "XDG_PICTURES_DIR=\"$HOME/\"", data},  // turned off
        {std::nullopt, "XDG_PICTURES_DIR=\"$HOME/Missing\"", data},
        {std::nullopt, "XDG_PICTURES_DIR=\"relative/path\"", data},
        {std::nullopt, std::nullopt, data},
        {(dir_ / "missing").string(), std::nullopt, data},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment.value_or("-") + " / " + c.userDirs.value_or("-"));
        fs::remove(dir_ / "config" / "user-dirs.dirs");
        if (c.userDirs) {
            WriteUserDirs(*c.userDirs);
        }
        ScopedEnv env("XDG_PICTURES_DIR", c.environment ? c.environment->c_str() : nullptr);
        EXPECT_EQ(OverlayShareSheet(data).TargetFolder(), c.expected);
    }
}

TEST_F(OverlayShareSheetTest, APictureThatCannotBeWrittenIsSaidSoAndTheGameGoesOn) {
    // The data folder would have to be made inside a plain file.
    const fs::path file = dir_ / "plain-file";
    std::ofstream(file) << "x";
    OverlayShareSheet sheet(file / "data");
    sheet.ShareScreenshot("Help me with this one!", {});

    EXPECT_EQ(harness_.TextOf("ShareOverlay/pictureStatus"), "The picture could not be saved.");
    EXPECT_FALSE(harness_.IsActive("ShareOverlay/pictureFrame"));
    EXPECT_EQ(clipboard_, std::vector<std::string>{"Help me with this one!"});
    EXPECT_TRUE(
        harness_.LogContains("[NativeShare] ShareScreenshot : the picture could not be "
                             "written to '" +
                             (file / "data").string()));
    harness_.Frames(2);
    harness_.Tap(OverlayShareSheet::CloseButtonName);
    harness_.Tap("achievementsButton");
    EXPECT_EQ(harness_.ToastText(), "Coming soon!");
}

TEST_F(OverlayShareSheetTest, WithoutAClipboardTheOverlaySaysTheMessageWasNotCopied) {
    engine::Application::SetClipboardWriter(nullptr);
    OverlayShareSheet(dir_ / "data").ShareScreenshot("Help!", {});
    EXPECT_EQ(harness_.TextOf("ShareOverlay/clipboardStatus"), "The message could not be copied.");
    EXPECT_EQ(Files(dir_ / "data").size(), 1u);
}

TEST(OverlayShareSheetNameTest, AFreeNameCarriesTheUtcTimeAndACountWhenTaken) {
    const fs::path dir = fs::temp_directory_path() / ("picquiz-names-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // 2026-01-01 00:00:00 UTC plus 1 h 2 min 3.5 s.
    const std::int64_t ticks = engine::UnixEpochTicks + 1'767'225'600 * engine::TicksPerSecond +
                               engine::TicksPerHour + 2 * engine::TicksPerMinute +
                               35 * engine::TicksPerSecond / 10;
    EXPECT_EQ(OverlayShareSheet::FreeFileName(dir, ticks), dir / "picquiz-20260101-010203.png");
    std::ofstream(dir / "picquiz-20260101-010203.png") << "x";
    std::ofstream(dir / "picquiz-20260101-010203-2.png") << "x";
    EXPECT_EQ(OverlayShareSheet::FreeFileName(dir, ticks), dir / "picquiz-20260101-010203-3.png");
    fs::remove_all(dir);
}

}  // namespace
