// The sound player over the real mixer, recorded by SDL's disk audio driver.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/SoundPlayer.h"
#include "app/StaticContainer.h"
#include "engine/Audio.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "scenes/ServiceHolder.h"
#include "support/EngineHarness.h"
#include "support/ScopedEnv.h"
#include "support/ScopedTempDir.h"

namespace {
namespace fs = std::filesystem;

using testing_support::ScopedEnv;

// Plays the click through the service holder's sound player with sound on or off and returns
// the number of non-zero bytes of what reached the mixer's output.
std::size_t RecordClick(bool soundOn) {
    // Declared outside the inner block so that the directory outlives the engine and the device:
    // the file is read after both are done with it.
    const testing_support::ScopedTempDir dir("picquiz-sound");
    const fs::path file = dir / "output.raw";
    {
        testing_support::EngineHarness harness;
        // SDL picks its driver and output file from the environment when audio is opened, so both
        // variables have to be set before Open.
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv output("SDL_DISKAUDIOFILE", file.string());
        std::string error;
        auto device = platform::sdl::SdlAudioDevice::Open(&error);
        EXPECT_TRUE(device) << error;
        // An explicit return is needed: EXPECT_TRUE carries on after a failure, and the ASSERT
        // macros can't be used in a function that returns a value.
        if (!device) {
            return 0;
        }
        engine::Audio::Install(std::move(device));
        harness.Engine().RegisterScene("Holder", [](engine::Scene&) { BuildServiceHolder(); });
        harness.Engine().LoadSceneNow("Holder");
        harness.Frames(1);
        SoundPlayer* sound = StaticContainer::SoundPlayer();
        EXPECT_NE(sound, nullptr);
        if (!sound) {
            return 0;
        }
        sound->SetEnabled(soundOn);
        sound->PlaySound("sound_click", 0.5f);
        // With sound off the request is dropped at the player, so the source does not even start.
        EXPECT_EQ(sound->Sources()[0]->IsPlaying(), soundOn);
        // The disk driver writes at the pace of a real device.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // Closing the device completes the recording.
        engine::Audio::Install(nullptr);
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    // A silent recording is still a long file, full of zeros. Without this check, a missing file
    // would pass for silence with its count of 0.
    EXPECT_GT(bytes.size(), 10'000u) << "the driver recorded the output";
    std::size_t nonZero = 0;
    for (const char b : bytes) {
        nonZero += b != 0 ? 1 : 0;
    }
    return nonZero;
}

TEST(SoundOutputTest, ClickReachesTheMixerOutputAndSoundOffSilencesIt) {
    // The lower bound is loose because the amount recorded depends on timing. Silence has no such
    // leeway: a single non-zero byte fails the second check.
    EXPECT_GT(RecordClick(true), 1000u);
    EXPECT_EQ(RecordClick(false), 0u);
}

TEST(SoundOutputTest, SwitchingSoundOffStopsPlayingVoicesOfTheMixer) {
    testing_support::EngineHarness harness;
    // Nothing is recorded here, so the dummy driver will do: the test looks at the state of the
    // sources, not at the output.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto device = platform::sdl::SdlAudioDevice::Open();
    ASSERT_TRUE(device);
    engine::Audio::Install(std::move(device));
    harness.Engine().RegisterScene("Holder", [](engine::Scene&) { BuildServiceHolder(); });
    harness.Engine().LoadSceneNow("Holder");
    harness.Frames(1);
    SoundPlayer& sound = *StaticContainer::SoundPlayer();
    sound.PlaySound("sound_correctly", 0.5f, true);
    // The first sound is still playing, so this one takes the next source; the two are found at
    // indexes 0 and 1.
    sound.PlaySound("sound_draw", 0.5f);
    EXPECT_TRUE(sound.Sources()[0]->IsPlaying());
    EXPECT_TRUE(sound.Sources()[1]->IsPlaying());
    // Covers sounds already under way, while RecordClick(false) covers one requested after the
    // switch.
    sound.SetEnabled(false);
    for (const auto& source : sound.Sources()) {
        EXPECT_FALSE(source->IsPlaying());
    }
}

}  // namespace
