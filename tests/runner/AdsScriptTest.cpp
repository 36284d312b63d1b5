/*
 * Drives the rewarded-video overlay and the banner through text scripts and checks them by what a
 * player would see. The fixture builds a small scene whose button requests a video, and its
 * constructor leaves that scene loaded. Each test then passes a script to Run, which plays it on
 * the fixture's engine and backend and returns the JSON dumps, while screenshots go to files that
 * PixelAt samples afterwards. Two counters fed by the button's callbacks tell how many videos were
 * requested and how many rewards were granted. Engine, scene and counters live as long as the
 * fixture, so a second Run in one test continues where the first stopped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/StaticContainer.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/Ui.h"
#include "localization/LocaleHelper.h"
#include "localization/TextHelper.h"
#include "platform/sdl/FrameTransform.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "runner/AdsDumpField.h"
#include "runner/ScriptRunner.h"
#include "scenes/ServiceHolder.h"
#include "services/AdsHelper.h"
#include "services/HouseAds.h"
#include "support/EngineHarness.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// A script plays a rewarded video as a game scene would: a button asks the service holder's
// ads service for it, the script waits out the countdown and taps the overlay's close button.
// The screenshots stay in the test's folder ("shots/") to be looked at.
class AdsScriptTest : public ::testing::Test {
protected:
    // The ad settings are put in place before the scene is loaded, because the scene's builder
    // creates the service holder that the button later asks for its ads service.
    AdsScriptTest() : backend_(platform::sdl::SdlBackend::Options{true}) {
        HouseAds::Settings headless;
        headless.countdownSeconds = HouseAds::HeadlessCountdownSeconds;
        HouseAds::SetRunSettings(headless);
        harness_.Engine().RegisterScene("Offer", [this](engine::Scene&) {
            BuildServiceHolder();
            engine::GameObject& canvas = engine::CreateObject("Canvas");
            canvas.SetSize(5.625f, 10.0f);
            canvas.AddComponent<engine::ImageView>().SetSprite(
                engine::Sprites::Load("ui/background"));
            engine::GameObject& button = engine::CreateObject("watchButton", &canvas);
            button.SetSize(3.8f, 1.3f);
            button.AddComponent<engine::ImageView>().SetSprite(
                engine::Sprites::Load("ui/button_orange"));
            engine::GameObject& label = engine::CreateObject("label", &button);
            label.SetSize(3.8f, 1.3f);
            auto& text = label.AddComponent<engine::TextView>();
            text.SetText(TextHelper::GetText("Game_open_word"));
            text.SetFontSize(0.4f);
            // The label is as large as the button it lies on, so it is taken out of hit testing to
            // let taps reach the button.
            text.SetRaycastTarget(false);
            // The reward callback outlives this builder, so it holds a handle to the label's text
            // instead of a reference and checks it before use. The reward is counted even when the
            // text view is gone.
            button.AddComponent<engine::Button>().AddListener(
                [this, view = engine::Handle<engine::TextView>(&text)] {
                    ++offers_;
                    StaticContainer::AdsHelper()->PlayVideo([this, view] {
                        ++rewards_;
                        if (auto* t = view.Get()) {
                            t->SetText("Rewarded");
                        }
                    });
                });
        });
        harness_.Engine().LoadSceneNow("Offer");
        AddAdsDumpField();
        fs::create_directories(shots_);
    }

    // Expects the script to exit with 0, showing its error output if it does not, then parses each
    // output line as one JSON document. The vector therefore has one entry per "dump" command, in
    // script order. The exit code check is not fatal, so the lines are still parsed after a failed
    // script, and a line that is not JSON throws.
    std::vector<json> Run(const std::string& script) {
        std::ostringstream out;
        std::ostringstream err;
        std::istringstream in(script);
        EXPECT_EQ(RunScript(harness_.Engine(), &backend_, in, out, err), 0) << err.str();
        std::vector<json> dumps;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            dumps.push_back(json::parse(line));
        }
        return dumps;
    }
    // The text of the first active object so named in a dump.
    static std::string TextOf(const json& dump, const std::string& name) {
        for (const auto& object : dump.at("objects")) {
            if (object.at("name") == name) {
                return object.value("text", std::string());
            }
        }
        // A marker instead of an empty string, since an empty string already means that the object
        // exists but has no text.
        return "<none>";
    }
    std::string Shot(const std::string& name) const { return (shots_ / name).string(); }
    // The colour of the screenshot at a world point.
    static std::vector<int> PixelAt(const std::string& png, engine::Vec2 world) {
        std::ifstream in(png, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        const auto image = platform::sdl::DecodeImage(bytes);
        if (!image) {
            ADD_FAILURE() << "no picture in " << png;
            return {};
        }
        // The point has to lie inside the picture, and the screenshot must have the frame size
        // that a default FrameTransform assumes, or another pixel is read.
        const engine::Vec2 p = platform::sdl::FrameTransform().ToPixels(world);
        // Pixels are stored row by row with four bytes each, and the casts drop fractions. In a
        // picture 100 wide, pixel (3, 2) starts at byte (2 * 100 + 3) * 4 = 812. The fourth byte,
        // alpha, is left out of the result.
        const auto index = (static_cast<std::size_t>(p.y) * static_cast<std::size_t>(image->width) +
                            static_cast<std::size_t>(p.x)) *
                           4;
        return {image->rgba[index], image->rgba[index + 1], image->rgba[index + 2]};
    }

    testing_support::EngineHarness harness_;
    platform::sdl::SdlBackend backend_;
    fs::path shots_ = fs::current_path() / "shots";
    // Raised on each button press that gets through, whereas rewards_ grows when the ads service
    // calls back, so a video closed early shows as an offer without a reward.
    int offers_ = 0;
    int rewards_ = 0;
};

TEST_F(AdsScriptTest, AScriptWatchesAVideoToTheEndAndClosesIt) {
    // The four dumps show the scene before the video, the countdown running, the countdown
    // finished with the overlay still up, and the scene after closing.
    const auto dumps =
        Run("wait 1\n"
            "screenshot " +
            Shot("ads-banner.png") +
            "\n"
            "dump\n"
            "tap watchButton\n"
            "wait 0.2\n"
            "screenshot " +
            Shot("ads-video.png") +
            "\n"
            "dump\n"
            "tap watchButton\n"  // under the overlay: nothing happens
            "wait 0.4\n"
            "screenshot " +
            Shot("ads-video-rewarded.png") +
            "\n"
            "dump\n"
            "tap adCloseButton\n"
            "dump\n");
    ASSERT_EQ(dumps.size(), 4u);
    // The whole object is compared, so a key added to the "ad" field has to be added here too. The
    // outer parentheses keep the macro from splitting the initializer at its commas.
    EXPECT_EQ(
        dumps[0].at("ad"),
        (json{{"overlay", false}, {"secondsLeft", 0.0}, {"videoLoaded", true}, {"banner", true}}));
    const json& playing = dumps[1].at("ad");
    EXPECT_EQ(playing.at("overlay"), true);
    // About 0.3 s left after a wait of 0.2 s means a countdown of roughly 0.5 s. The next wait of
    // 0.4 s runs past its end, which is why the third dump expects exactly 0.
    EXPECT_NEAR(playing.at("secondsLeft").get<double>(), 0.3, 0.02);
    EXPECT_EQ(dumps[2].at("ad").at("secondsLeft"), 0.0);
    EXPECT_EQ(dumps[2].at("ad").at("overlay"), true);
    EXPECT_EQ(dumps[3].at("ad").at("overlay"), false);
    // One offer from two taps on the button: the second tap came while the overlay covered it.
    EXPECT_EQ(offers_, 1);
    EXPECT_EQ(rewards_, 1);

    // What the dump lists of the overlay: its countdown, then the reward.
    EXPECT_EQ(TextOf(dumps[1], "adCountdown"), "Reward in 1 s");
    EXPECT_EQ(TextOf(dumps[2], "adCountdown"), "Reward earned!");
    EXPECT_EQ(TextOf(dumps[3], "adCountdown"), "<none>");
    EXPECT_EQ(TextOf(dumps[3], "label"), "Rewarded");

    // The overlay dims the scene and its close button is red; the banner lies along the bottom.
    const auto scene = PixelAt(Shot("ads-banner.png"), {0.0f, 3.8f});
    // The same world point as in the banner shot, so the two colours differ by the overlay alone.
    const auto dimmed = PixelAt(Shot("ads-video.png"), {0.0f, 3.8f});
    const auto close = PixelAt(Shot("ads-video.png"), {2.3f - 0.25f, 4.4f});
    const auto banner = PixelAt(Shot("ads-banner.png"), {-2.03f, -4.6f});
    // PixelAt returns an empty vector when a picture cannot be decoded. Four colours of three
    // channels make 12, and stopping here otherwise keeps the indexing below within bounds.
    ASSERT_EQ(scene.size() + dimmed.size() + close.size() + banner.size(), 12u);
    EXPECT_LT(dimmed[0] + dimmed[1] + dimmed[2], (scene[0] + scene[1] + scene[2]) / 2);
    EXPECT_GT(close[0], 180);
    EXPECT_LT(close[1], 120);
    // The three channels are compared with a tolerance of 3 each, so slight rendering differences
    // do not fail the test.
    EXPECT_NEAR(banner[0], 41, 3);
    EXPECT_NEAR(banner[1], 28, 3);
    EXPECT_NEAR(banner[2], 77, 3);
}

TEST_F(AdsScriptTest, TheNextVideoAndTheBannerFollowTheLocale) {
    // Closes the first video straight after it opens, before the countdown can end, and leaves the
    // scene ready for another one once the locale has changed.
    Run("wait 1\ntap watchButton\ntap adCloseButton\n");
    LocaleHelper::SetLocale("ru");
    const auto dumps =
        Run("wait 1\nscreenshot " + Shot("ads-banner-ru.png") +
            "\ntap watchButton\nwait 0.1\nscreenshot " + Shot("ads-video-ru.png") + "\ndump\n");
    ASSERT_EQ(dumps.size(), 1u);
    // Some 0.4 s remain at this dump, yet the text says 1: the seconds shown are rounded up.
    EXPECT_EQ(TextOf(dumps[0], "adCountdown"), "Награда через 1 с");
    EXPECT_EQ(TextOf(dumps[0], "adText"), TextHelper::GetText("Ad_banner_text"));
    // Pins the locale to a literal text, because the line above compares with TextHelper and would
    // also hold if both sides had stayed in the old language.
    EXPECT_EQ(TextHelper::GetText("Ad_label"), "Реклама");
    // Neither video earned anything: the first was closed early and the second was still counting
    // down when the script ended.
    EXPECT_EQ(rewards_, 0);
}

}  // namespace
