/*
 * Drives SdlAudioDevice without sound hardware by naming an SDL driver in SDL_AUDIODRIVER: "dummy"
 * for the rules of voices and loops, "disk" to examine what was really played, and an unknown name
 * for a start that fails. The variable has to be set before the device opens. Clips are loaded
 * from bytes, Play turns a clip into a voice id, and Stop and IsPlaying work on that id. Music is
 * loaded as a stream, of which one plays at a time, while sounds play beside it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "engine/Context.h"
#include "engine/Resources.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "support/EngineHarness.h"
#include "support/ScopedEnv.h"
#include "support/ScopedTempDir.h"

namespace {
namespace fs = std::filesystem;
using platform::sdl::SdlAudioDevice;

using testing_support::ScopedEnv;

// Reads a sound from the game's real resources. A missing one gives an empty vector, which then
// shows up as a clip that fails to load.
std::vector<std::uint8_t> AudioBytes(const char* name) {
    const engine::Context run;
    engine::Resources::SetRoot(PICQUIZ_RESOURCES_DIR);
    return engine::Resources::LoadBytes(std::string("audio/") + name)
        .value_or(std::vector<std::uint8_t>{});
}

std::vector<std::uint8_t> ClickBytes() {
    return AudioBytes("sound_click");
}

// LoadStream takes its bytes through a shared pointer, unlike LoadClip, which is given a plain
// vector.
std::shared_ptr<const std::vector<std::uint8_t>> MusicBytes() {
    return std::make_shared<const std::vector<std::uint8_t>>(AudioBytes("music_game"));
}

TEST(SdlAudioDeviceTest, VoicesHaveTheirOwnIdsAndStopOnTheirOwn) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto device = SdlAudioDevice::Open();
    ASSERT_TRUE(device);
    const auto clip = device->LoadClip("sound_click", ClickBytes());
    ASSERT_TRUE(clip);
    EXPECT_GT(clip->Length(), 0.01f);
    EXPECT_LT(clip->Length(), 10.0f);
    // 300 bytes of the same value are no audio format, so an open device refuses them with a null
    // clip.
    EXPECT_FALSE(device->LoadClip("noise", std::vector<std::uint8_t>(300, 7)));

    // The voices loop, so IsPlaying cannot turn false just because a short click ran out during
    // the test.
    const int first = device->Play(*clip, 0.5f, true);
    const int second = device->Play(*clip, 1.0f, true);
    ASSERT_GE(first, 0);
    // Ids grow from voice to voice, so an old id cannot come to mean a newer voice.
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
    // Stopping the old id again must not reach the third voice, even if that one now uses the same
    // channel.
    device->Stop(first);
    EXPECT_TRUE(device->IsPlaying(third));
    device->SetVolume(third, 2.0f);
    device->Stop(second);
    device->Stop(third);
    EXPECT_FALSE(device->IsPlaying(third));
}

// The music streams: one stream at a time, and a newer one takes the stream over.
TEST(SdlAudioDeviceTest, StreamedClipsShareTheMusicStream) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto device = SdlAudioDevice::Open();
    ASSERT_TRUE(device);
    const auto music = device->LoadStream("music_game", MusicBytes());
    ASSERT_TRUE(music);
    EXPECT_GT(music->Length(), 10.0f) << "the length without decoding the whole track";
    // A second stream clip of the same track: the takeover goes by the music stream, not by the
    // clip.
    const auto again = device->LoadStream("music_game", MusicBytes());
    const int first = device->Play(*music, 0.2f, true);
    ASSERT_GE(first, 0);
    EXPECT_TRUE(device->IsPlaying(first));
    const auto sound = device->LoadClip("sound_click", ClickBytes());
    const int click = device->Play(*sound, 1.0f, true);
    // The second music voice ends the first, while the click started between them plays on.
    const int second = device->Play(*again, 0.2f, true);
    EXPECT_FALSE(device->IsPlaying(first));
    EXPECT_TRUE(device->IsPlaying(second));
    EXPECT_TRUE(device->IsPlaying(click)) << "sounds play beside the music";
    device->Stop(first);
    EXPECT_TRUE(device->IsPlaying(second)) << "an old voice stops nothing";
    device->Stop(second);
    EXPECT_FALSE(device->IsPlaying(second));
    // Bytes that are not audio give a null stream clip, as with LoadClip.
    EXPECT_FALSE(device->LoadStream("noise", std::make_shared<const std::vector<std::uint8_t>>(
                                                 std::vector<std::uint8_t>(300, 7))));
}

// Until it starts, a deferred device keeps its clips and the loops asked for, and plays nothing;
// starting it decodes the clips and starts the loops that were not stopped.
TEST(SdlAudioDeviceTest, ADeferredDeviceStartsTheLoopsAskedForBeforeItStarted) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto device = SdlAudioDevice::Deferred();
    const auto music = device->LoadStream("music_game", MusicBytes());
    const auto click = device->LoadClip("sound_click", ClickBytes());
    const auto noise = device->LoadClip("noise", std::vector<std::uint8_t>(300, 7));
    ASSERT_TRUE(music);
    ASSERT_TRUE(click);
    // An open device would return null here. The deferred one has not decoded anything yet, so the
    // bad bytes show up later, when Play returns a negative id.
    ASSERT_TRUE(noise) << "kept as bytes: found out at the start";
    const int song = device->Play(*music, 0.2f, true);
    const int hum = device->Play(*click, 0.5f, true);
    const int stopped = device->Play(*click, 0.5f, true);
    // A sound that does not loop is dropped before the start: it would come too late to make
    // sense.
    const int once = device->Play(*click, 1.0f, false);
    device->Stop(stopped);
    EXPECT_TRUE(device->IsPlaying(song)) << "a loop plays, silently, until the device starts";
    EXPECT_FALSE(device->IsPlaying(once));

    ASSERT_TRUE(device->Start());
    EXPECT_TRUE(device->Started());
    // The ids given out before the start stay valid after it, so a caller can keep the one it has.
    EXPECT_TRUE(device->IsPlaying(song));
    EXPECT_TRUE(device->IsPlaying(hum));
    EXPECT_FALSE(device->IsPlaying(stopped));
    EXPECT_FALSE(device->IsPlaying(once)) << "a sound asked for before the start is not heard";
    EXPECT_LT(device->Play(*noise, 1.0f, false), 0);
    EXPECT_TRUE(device->Start()) << "once: later starts say what the first did";
}

TEST(SdlAudioDeviceTest, WithoutASoundDeviceTheGamePlaysOnSilentlyAndSaysSoOnce) {
    testing_support::EngineHarness harness;
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    // The first of two failed attempts; the second is StartAudio below.
    EXPECT_FALSE(platform::sdl::InstallAudio());
    // A deferred one that cannot start stays silent: loops still read as playing, as the
    // silent device's do, so nothing tries to start them again.
    auto& deferred = platform::sdl::InstallDeferredAudio();
    const auto click = engine::Audio::LoadClip("sound_click");
    ASSERT_TRUE(click);
    // Play still gives an id that reads as playing, both before and after the failed start.
    const int loop = engine::Audio::Device().Play(*click, 1.0f, true);
    EXPECT_FALSE(platform::sdl::StartAudio(deferred));
    EXPECT_TRUE(engine::Audio::Device().IsPlaying(loop));
    int lines = 0;
    for (const auto& line : harness.LogLines()) {
        // Finding the text at position 0 tests for a prefix, since SDL's reason follows it.
        lines += line.rfind("[Audio] no sound device, playing silently: ", 0) == 0 ? 1 : 0;
    }
    // One line for each failed attempt, InstallAudio and StartAudio. The total of 2 below shows
    // that nothing else was logged.
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(harness.LogLines().size(), 2u);
}

TEST(SdlAudioDeviceTest, TheDiskDriverRecordsWhatPlaysAndTheFileIsCompleteOnClose) {
    const testing_support::ScopedTempDir dir("picquiz-audio");
    const fs::path file = dir / "output.raw";
    {
        // The inner block closes the device before the file is read. Locals are destroyed in
        // reverse order, so the device goes before the two variables are put back.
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
        // Silence is recorded as zero bytes, so the bytes that are not zero tell whether the click
        // was heard.
        nonZero += b != 0 ? 1 : 0;
    }
    EXPECT_GT(nonZero, 1000u) << "the click is in the recording";
}

using Clips = std::vector<engine::AudioClipPtr>;

// What the disk driver recorded of a device that `play` used (the clips it returns kept), after
// `wait` (or, when `until` is given, as soon as the recording so far satisfies it, within 10 s).
std::vector<char> Recording(const std::function<Clips(SdlAudioDevice&)>& play,
                            std::chrono::milliseconds wait,
                            const std::function<bool(const std::vector<char>&)>& until = nullptr) {
    const testing_support::ScopedTempDir dir("picquiz-audio");
    const fs::path file = dir / "output.raw";
    // Reads the file from its beginning each time, so it can be called while the device is still
    // writing.
    const auto read = [&file] {
        std::ifstream in(file, std::ios::binary);
        return std::vector<char>((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    };
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv output("SDL_DISKAUDIOFILE", file.string());
        auto device = SdlAudioDevice::Open();
        if (!device) {
            ADD_FAILURE() << "the disk driver does not open";
            return {};
        }
        // Held until the wait is over, because Play is given a reference and takes no ownership
        // here.
        const Clips kept = play(*device);
        // With until given, wait is not used and the limit is 10 seconds.
        const auto end =
            std::chrono::steady_clock::now() + (until ? std::chrono::seconds(10) : wait);
        // The time is checked first, so a condition that never holds ends the loop at the limit
        // and the caller's own check fails.
        while (std::chrono::steady_clock::now() < end && !(until && until(read()))) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    // Read once more after the block has closed the device, when the recording is complete.
    return read();
}

// Measures sound in a recording: 0 means that it is silent throughout.
std::size_t NonZero(const std::vector<char>& bytes) {
    return static_cast<std::size_t>(
        std::count_if(bytes.begin(), bytes.end(), [](char b) { return b != 0; }));
}

// Looping music plays from its decode, which ends on a thread of its own: it is heard once that
// is done, and a loop stopped (or taken over) meanwhile stays silent when it is.
TEST(SdlAudioDeviceTest, LoopingMusicIsHeardOnceDecodedAndNotAfterItStopped) {
    // The decode takes an unknown time, so this recording ends when enough sound has arrived, not
    // after a fixed wait.
    const auto heard = Recording(
        [](SdlAudioDevice& device) -> Clips {
            const auto music = device.LoadStream("music_game", MusicBytes());
            EXPECT_TRUE(music && device.IsPlaying(device.Play(*music, 1.0f, true)));
            return Clips{music};
        },
        {}, [](const std::vector<char>& bytes) { return NonZero(bytes) > 10'000; });
    EXPECT_GT(NonZero(heard), 10'000u) << "the music is in the recording";

    const auto stopped = Recording(
        [](SdlAudioDevice& device) -> Clips {
            const auto music = device.LoadStream("music_game", MusicBytes());
            const auto other = device.LoadStream("music_game", MusicBytes());
            if (!music || !other) {
                ADD_FAILURE() << "the music does not load";
                return Clips{};
            }
            const int voice = device.Play(*music, 1.0f, true);
            device.Stop(voice);
            EXPECT_FALSE(device.IsPlaying(voice));
            const int taken = device.Play(*other, 1.0f, true);
            // A third loop takes the stream from the second, using the first clip again; its id is
            // not kept.
            device.Play(*music, 1.0f, true);
            EXPECT_FALSE(device.IsPlaying(taken)) << "a newer loop takes the music over";
            // Counts on ids being consecutive: if voice is 0, taken is 1 and the loop just started
            // is 2.
            device.Stop(voice + 2);
            // The clips are returned so that they stay alive while decodes may still be finishing;
            // the 1500 ms below give such a decode time to start sounding by mistake.
            return Clips{music, other};
        },
        std::chrono::milliseconds(1500));
    // An empty recording would also have no sound in it, so the size shows first that the device
    // did write.
    EXPECT_GT(stopped.size(), 10'000u);
    EXPECT_EQ(NonZero(stopped), 0u) << "nothing sounds after the music was stopped";
}

}  // namespace
