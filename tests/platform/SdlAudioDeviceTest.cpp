#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "engine/Resources.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "support/EngineHarness.h"
#include "support/ScopedEnv.h"
#include "support/ScopedTempDir.h"

namespace {
namespace fs = std::filesystem;
using platform::sdl::SdlAudioDevice;

using testing_support::ScopedEnv;

std::vector<std::uint8_t> ClickBytes() {
    engine::Resources::SetRoot(PICQUIZ_RESOURCES_DIR);
    return engine::Resources::LoadBytes("audio/sound_click").value_or(std::vector<std::uint8_t>{});
}

TEST(SdlAudioDeviceTest, VoicesHaveTheirOwnIdsAndStopOnTheirOwn) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto device = SdlAudioDevice::Open();
    ASSERT_TRUE(device);
    const auto clip = device->LoadClip("sound_click", ClickBytes());
    ASSERT_TRUE(clip);
    EXPECT_GT(clip->Length(), 0.01f);
    EXPECT_LT(clip->Length(), 10.0f);
    EXPECT_FALSE(device->LoadClip("noise", std::vector<std::uint8_t>(300, 7)));

    const int first = device->Play(*clip, 0.5f, true);
    const int second = device->Play(*clip, 1.0f, true);
    ASSERT_GE(first, 0);
    ASSERT_GT(second, first);
    EXPECT_TRUE(device->IsPlaying(first));
    EXPECT_TRUE(device->IsPlaying(second));
    device->Stop(first);
    EXPECT_FALSE(device->IsPlaying(first));
    EXPECT_TRUE(device->IsPlaying(second));
    // A new voice may take the stopped one's channel; the old id stays silent.
    const int third = device->Play(*clip, 1.0f, true);
    EXPECT_GT(third, second);
    EXPECT_FALSE(device->IsPlaying(first));
    device->Stop(first);
    EXPECT_TRUE(device->IsPlaying(third));
    device->SetVolume(third, 2.0f);
    device->Stop(second);
    device->Stop(third);
    EXPECT_FALSE(device->IsPlaying(third));
}

TEST(SdlAudioDeviceTest, WithoutASoundDeviceTheGamePlaysOnSilentlyAndSaysSoOnce) {
    testing_support::EngineHarness harness;
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    EXPECT_FALSE(platform::sdl::InstallAudio());
    int lines = 0;
    for (const auto& line : harness.LogLines()) {
        lines += line.rfind("[Audio] no sound device, playing silently: ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(harness.LogLines().size(), 1u);
}

TEST(SdlAudioDeviceTest, TheDiskDriverRecordsWhatPlaysAndTheFileIsCompleteOnClose) {
    const testing_support::ScopedTempDir dir("picquiz-audio");
    const fs::path file = dir / "output.raw";
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv output("SDL_DISKAUDIOFILE", file.string());
        auto device = SdlAudioDevice::Open();
        ASSERT_TRUE(device);
        const auto clip = device->LoadClip("sound_click", ClickBytes());
        ASSERT_TRUE(clip);
        ASSERT_GE(device->Play(*clip, 1.0f, false), 0);
        // The disk driver writes at the pace of a real device.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 10'000u);
    std::size_t nonZero = 0;
    for (char b : bytes) {
        nonZero += b != 0 ? 1 : 0;
    }
    EXPECT_GT(nonZero, 1000u) << "the click is in the recording";
}

}  // namespace
