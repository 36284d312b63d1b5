// The frames a host shows and skips (Backend::ShowFrame, Engine::SecondsUntilWork) on the game's
// own scenes: a screen that stands still shows no frame, and whenever the engine says nothing is
// due before the next frame, that frame shows nothing new. A host that waits while nothing is
// due relies on the second: a moment the engine did not report would freeze the screen until
// the player's next input.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "game/GameSceneController.h"
#include "game/RandomLetter.h"
#include "game/RandomLettersController.h"
#include "platform/null/NullBackend.h"
#include "scenes/Scenes.h"
#include "support/EngineHarness.h"

namespace {
class StillSceneTest : public ::testing::Test {
protected:
    StillSceneTest() {
        RegisterScenes(harness.Engine());
        harness.Engine().LoadSceneNow("MainMenu");
    }

    // `frames` frames as a host runs them; fails on a frame that changed the picture after the
    // engine said nothing was due before it. Returns how many frames were shown.
    std::int64_t Watch(const std::string& moment, int frames) {
        const std::int64_t before = backend.FramesShown();
        for (int i = 0; i < frames; ++i) {
            Frame(moment + ", frame " + std::to_string(i));
        }
        return backend.FramesShown() - before;
    }
    void Frame(const std::string& where) {
        const double due = harness.Engine().SecondsUntilWork();
        harness.Frames(1);
        const bool shown = backend.ShowFrame(harness.Engine());
        const bool skippable = due > static_cast<double>(harness.Step()) * 1.001;
        EXPECT_FALSE(shown && skippable)
            << where << ": the picture changed, yet nothing was due for " << due << " s";
        skipped += skippable ? 1 : 0;
    }
    // A tap as the host delivers it: the frame that takes it is due.
    void Tap(const std::string& query) {
        harness.Tap(query);
        backend.ShowFrame(harness.Engine());
    }
    double Due() { return harness.Engine().SecondsUntilWork(); }

    testing_support::EngineHarness harness;
    platform::NullBackend backend;
    int skipped = 0;  // frames a host waiting for the game's next moment would not have run
};

TEST_F(StillSceneTest, AStillMenuShowsNoFrameForTwoSecondsAndAsksForNone) {
    Watch("the menu as it settles", 60);  // the banner loads in the first second
    EXPECT_EQ(Due(), engine::Component::NoWork);
    const double start = engine::Time::GameTime();
    EXPECT_EQ(Watch("the still menu", 120), 0);
    EXPECT_GE(engine::Time::GameTime() - start, 2.0 - 1e-6);
    EXPECT_EQ(Due(), engine::Component::NoWork);

    // The settings dialog: it opens, then stands still too.
    Tap("settingsButton");
    Watch("the settings dialog", 60);
    EXPECT_EQ(Watch("the still settings dialog", 60), 0);
    Tap("closeButton");
    Watch("the menu again", 60);
    EXPECT_EQ(Watch("the still menu again", 60), 0);
}

TEST_F(StillSceneTest, AFlyingTileAndACountdownAreShownAndNothingElseIs) {
    Watch("the menu", 60);
    Tap("playButton");
    Watch("the game scene", 60);
    EXPECT_EQ(Watch("the still game scene", 60), 0);

    // A tile flies to its slot: every frame of the flight is shown, then none.
    auto* scene = harness.Engine().FindObjectOfType<GameSceneController>();
    ASSERT_NE(scene, nullptr);
    const RandomLetter* tile = scene->RandomLetters()->Letters().front().Get();
    ASSERT_NE(tile, nullptr);
    harness.Tap(tile->gameObject());
    EXPECT_EQ(Due(), 0.0);
    EXPECT_GT(Watch("the tile in flight", 60), 5);
    EXPECT_EQ(Watch("the tile in its slot", 60), 0);

    // The open-word video, then the next question with the offer locked for the hour: its
    // countdown is shown once a second, and the frames between are not.
    Tap("openWordButton");
    Tap("yesButton");
    // Its bar fills every frame until the reward, five seconds on.
    EXPECT_GT(Watch("the video", 330), 250);
    Tap("adCloseButton");
    Watch("the answer opening", 120);
    Tap("nextButton");
    Watch("the next question", 60);
    const double due = Due();
    EXPECT_GT(due, 0.0);
    EXPECT_LE(due, 1.0 + 1e-6);
    const std::int64_t shown = Watch("the locked offer's countdown", 180);
    EXPECT_GE(shown, 2);
    EXPECT_LE(shown, 4);
    EXPECT_GT(skipped, 400);
}
}  // namespace
