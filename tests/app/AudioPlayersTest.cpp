/*
 * Checks the music and sound players against a recording audio device, which lists each started
 * clip with its volume and loop flag. The fixture builds the service holder scene and takes both
 * players from StaticContainer; the tests then make requests and compare the device's list, the
 * sources and the stored preferences. They cover the reuse order of the five-source effect pool,
 * volume scaling, switching on and off, and failed starts. A parameterized suite at the end checks
 * how the stored on/off choice is read when the players are created.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ButtonSound.h"
#include "app/MusicPlayer.h"
#include "app/SoundPlayer.h"
#include "app/StaticContainer.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "scenes/ServiceHolder.h"
#include "support/EngineHarness.h"
#include "support/RecordingAudioDevice.h"
#include "support/TestName.h"

namespace {

class AudioPlayersTest : public ::testing::Test {
protected:
    void SetUp() override { LoadHolderScene(); }

    // Must return void, because the ASSERT macros leave the function with a plain return. A
    // failure here fails SetUp, and GoogleTest then skips the test body, so the tests can use both
    // pointers unchecked.
    void LoadHolderScene() {
        harness.Engine().RegisterScene("Holder", [](engine::Scene&) { BuildServiceHolder(); });
        harness.Engine().LoadSceneNow("Holder");
        harness.Frames(1);
        music = StaticContainer::MusicPlayer();
        sound = StaticContainer::SoundPlayer();
        ASSERT_NE(music, nullptr);
        ASSERT_NE(sound, nullptr);
    }

    // The clip each pool source holds, in pool order ("" for none).
    std::vector<std::string> PoolClips() const {
        std::vector<std::string> names;
        for (const auto& source : sound->Sources()) {
            names.push_back(source->Clip() ? source->Clip()->Name() : "");
        }
        return names;
    }
    // Checks IsPlaying as well as the clip, since a source that is over or stopped may still hold
    // its clip. Returns null when the effect is not sounding, which the tests use to show that it
    // was cut off.
    engine::AudioSource* SourcePlaying(const std::string& clip) const {
        for (const auto& source : sound->Sources()) {
            if (source->IsPlaying() && source->Clip() && source->Clip()->Name() == clip) {
                return source.Get();
            }
        }
        return nullptr;
    }

    testing_support::EngineHarness harness;
    // Members are initialized in the order declared, so the recording device is installed after
    // the harness is built and before SetUp creates the players.
    RecordingAudioDevice& device = InstallRecordingDevice();
    MusicPlayer* music = nullptr;
    SoundPlayer* sound = nullptr;
};

// Five names to fill the pool and two more to overflow it.
const std::vector<std::string> Effects = {"sound_click",    "sound_dialog",    "sound_put",
                                          "sound_clean",    "sound_correctly", "sound_draw",
                                          "sound_game_over"};

// Each effect that finds a free source moves that source to the front, so after five the first
// effect, sound_click, is at the back and is the next to be cut off.
TEST_F(AudioPlayersTest, FullPoolCutsOffTheSourceAtTheBack) {
    ASSERT_EQ(sound->Sources().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        sound->PlaySound(Effects[i], 0.1f);
    }
    // Most recently taken first.
    EXPECT_EQ(PoolClips(), (std::vector<std::string>{"sound_correctly", "sound_clean", "sound_put",
                                                     "sound_dialog", "sound_click"}));
    // Kept so that the later checks can tell that the very same source is taken over, not just one
    // with the same clip.
    engine::AudioSource* first = SourcePlaying("sound_click");
    ASSERT_NE(first, nullptr);

    sound->PlaySound("sound_draw", 0.1f);  // the sixth takes the first effect's source
    EXPECT_EQ(SourcePlaying("sound_click"), nullptr);
    EXPECT_EQ(SourcePlaying("sound_draw"), first);

    // A source taken over while the pool is full stays at the back, so the seventh effect lands on
    // the source of the sixth, and the other four play on undisturbed.
    sound->PlaySound("sound_game_over", 0.5f);  // the seventh cuts off the sixth
    EXPECT_EQ(SourcePlaying("sound_draw"), nullptr);
    EXPECT_EQ(SourcePlaying("sound_game_over"), first);
    EXPECT_EQ(PoolClips(), (std::vector<std::string>{"sound_correctly", "sound_clean", "sound_put",
                                                     "sound_dialog", "sound_game_over"}));
    for (const char* still : {"sound_correctly", "sound_clean", "sound_put", "sound_dialog"}) {
        EXPECT_NE(SourcePlaying(still), nullptr) << still;
    }
}

// The two effects leave the source of sound_clean in front of that of sound_put. With both over,
// sound_click reuses the front one in place.
TEST_F(AudioPlayersTest, FreeSourceIsTakenFromTheFrontAndMovedThere) {
    sound->PlaySound("sound_put", 0.1f);
    sound->PlaySound("sound_clean", 0.1f);
    harness.Wait(1.1f);  // both effects are over
    const engine::AudioSource* front = sound->Sources()[0].Get();
    sound->PlaySound("sound_click", 0.1f);
    EXPECT_EQ(sound->Sources()[0].Get(), front);
    EXPECT_EQ(SourcePlaying("sound_click"), front);
    // The next free one is the second; it moves to the front.
    const engine::AudioSource* second = sound->Sources()[1].Get();
    // The front source is busy with sound_click, so the search goes on to the second, which then
    // changes places with it.
    sound->PlaySound("sound_dialog", 0.5f);
    EXPECT_EQ(sound->Sources()[0].Get(), second);
    EXPECT_EQ(sound->Sources()[1].Get(), front);
}

TEST_F(AudioPlayersTest, VolumeIsTwiceTheAskedOneWithinRange) {
    struct Case {
        float asked;
        float effective;
    };
    // Twice 0.1 is 0.2 and twice 0.5 is 1; 0.8 would give 1.6 and is cut to 1, and -0.3 is raised
    // to 0.
    for (const Case c : {Case{0.1f, 0.2f}, Case{0.5f, 1.0f}, Case{0.8f, 1.0f}, Case{-0.3f, 0.0f}}) {
        sound->PlaySound("sound_put", c.asked);
        EXPECT_FLOAT_EQ(device.started.back().volume, c.effective) << c.asked;
        EXPECT_FALSE(device.started.back().loop);
        // Without the stop, the second round would ask for the track already playing, which starts
        // nothing, and back() would still be the effect.
        music->StopMusic();
        music->PlayMusic("music_game", c.asked);
        EXPECT_FLOAT_EQ(device.started.back().volume, c.effective) << c.asked;
        EXPECT_TRUE(device.started.back().loop);
    }
    // The third argument asks for a loop; the calls above leave it out and get none.
    sound->PlaySound("sound_put", 0.1f, true);
    EXPECT_TRUE(device.started.back().loop);
}

TEST_F(AudioPlayersTest, SameTrackIsNotRestartedNorChanged) {
    music->PlayMusic("music_game", 0.1f);
    harness.Frames(3);
    // Were the new volume taken over, it would read 0.8 here; the request is dropped whole, so the
    // 0.2 of the first one stays and the device sees neither a stop nor a start.
    music->PlayMusic("music_game", 0.4f);
    ASSERT_EQ(device.started.size(), 1u);
    EXPECT_FLOAT_EQ(device.started[0].volume, 0.2f);
    EXPECT_FLOAT_EQ(music->Source()->Volume(), 0.2f);
    EXPECT_TRUE(music->Source()->IsPlaying());
    EXPECT_EQ(device.stops, 0);

    // Once stopped, the same name starts again.
    music->StopMusic();
    music->PlayMusic("music_game", 0.1f);
    EXPECT_EQ(device.started.size(), 2u);
}

TEST_F(AudioPlayersTest, MusicOffAndOnRestartsTheLastRequest) {
    music->PlayMusic("music_game", 0.1f);
    music->SetEnabled(false);
    EXPECT_FALSE(music->Source()->IsPlaying());
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(harness.Prefs().GetInt("music_enabled", -1), 0);

    // Replaces the request to restart, though the track is the same: switching on plays at 0.6,
    // twice this 0.3, and not at the earlier 0.2.
    music->PlayMusic("music_game", 0.3f);  // remembered while off
    EXPECT_EQ(device.started.size(), 1u);

    music->SetEnabled(true);
    EXPECT_EQ(harness.Prefs().GetInt("music_enabled", -1), 1);
    ASSERT_EQ(device.started.size(), 2u);
    EXPECT_EQ(device.started[1].clip, "music_game");
    EXPECT_FLOAT_EQ(device.started[1].volume, 0.6f);
    EXPECT_TRUE(music->Source()->IsPlaying());
    // Two switches, so at least two saves; the exact number is left open.
    EXPECT_GE(harness.Prefs().SaveCount(), 2);
}

TEST_F(AudioPlayersTest, MusicOnWithoutAnyRequestPlaysNothing) {
    music->SetEnabled(true);
    EXPECT_TRUE(device.started.empty());
    EXPECT_FALSE(music->CurrentMusicName().has_value());
}

// Unlike music, effects are not remembered: the request made while off is dropped, and switching
// on starts nothing by itself. The count therefore goes from 2 to 3 only with the last call.
TEST_F(AudioPlayersTest, SoundOffStopsEverythingUntilOnAgain) {
    sound->PlaySound("sound_put", 0.1f);
    sound->PlaySound("sound_clean", 0.1f, true);
    sound->SetEnabled(false);
    EXPECT_EQ(harness.Prefs().GetInt("sound_enabled", -1), 0);
    for (const auto& source : sound->Sources()) {
        EXPECT_FALSE(source->IsPlaying());
    }
    sound->PlaySound("sound_put", 0.1f);
    EXPECT_EQ(device.started.size(), 2u);

    sound->SetEnabled(true);
    EXPECT_EQ(harness.Prefs().GetInt("sound_enabled", -1), 1);
    sound->PlaySound("sound_put", 0.1f);
    EXPECT_EQ(device.started.size(), 3u);
}

TEST_F(AudioPlayersTest, FailuresOfStartingAreLoggedAndTheRequestKept) {
    // Makes starts on the device fail with "device lost"; both players have to log the error and
    // keep it from reaching their callers.
    device.failPlay = true;
    EXPECT_NO_THROW(music->PlayMusic("music_game", 0.1f));
    EXPECT_NO_THROW(sound->PlaySound("sound_put", 0.1f));
    EXPECT_TRUE(harness.LogContains("[MusicPlayer] PlayMusic : error: device lost"));
    EXPECT_TRUE(harness.LogContains("[SoundPlayer] PlaySound : error: device lost"));
    // The name is kept although nothing plays.
    EXPECT_EQ(music->CurrentMusicName(), "music_game");

    // A lost source fails the same way.
    device.failPlay = false;
    engine::Destroy(*music->Source());
    harness.Frames(1);
    EXPECT_NO_THROW(music->PlayMusic("music_game", 0.1f));
    EXPECT_TRUE(harness.LogContains("[MusicPlayer] PlayMusic : error: "));
}

TEST_F(AudioPlayersTest, UnknownNameStartsNothing) {
    sound->PlaySound("sound_missing", 0.1f);
    music->PlayMusic("music_missing", 0.1f);
    EXPECT_TRUE(device.started.empty());
    // The name is taken as the current one even though no clip was found for it.
    EXPECT_EQ(music->CurrentMusicName(), "music_missing");
}

TEST_F(AudioPlayersTest, ButtonSoundClicksOnPress) {
    engine::GameObject& button = engine::CreateObject("playButton");
    // The size and the image give the tap something to hit.
    button.SetSize(1.0f, 1.0f);
    button.AddComponent<engine::ImageView>();
    button.AddComponent<ButtonSound>();
    harness.Tap("playButton");
    ASSERT_EQ(device.started.size(), 1u);
    EXPECT_EQ(device.started[0].clip, "sound_click");
    // An effective 0.2 means the button asks for 0.1.
    EXPECT_FLOAT_EQ(device.started[0].volume, 0.2f);
}

// One row of the table: what the preferences hold and whether the players should then be on.
// stored is not used when hasKey is false.
struct StoredChoice {
    bool hasKey;
    int stored;
    bool on;
};

// GoogleTest finds this by argument type and PrintToStringParamName builds the test name from it.
// Such names cannot hold a minus sign, so -1 is spelled "minus 1".
void PrintTo(const StoredChoice& c, std::ostream* out) {
    const std::string stored =
        c.stored < 0 ? "minus " + std::to_string(-c.stored) : std::to_string(c.stored);
    *out << testing_support::TestName((c.hasKey ? "stored " + stored : std::string("no key")) +
                                      (c.on ? " on" : " off"));
}

class AudioChoiceTest : public ::testing::TestWithParam<StoredChoice> {};

TEST_P(AudioChoiceTest, ChoiceIsReadAtCreation) {
    testing_support::EngineHarness harness;
    // The preferences have to be written before the scene is loaded, since the players read them
    // when they are created. Without a key nothing is written, which tests the default.
    if (GetParam().hasKey) {
        harness.Prefs().SetInt("music_enabled", GetParam().stored);
        harness.Prefs().SetInt("sound_enabled", GetParam().stored);
    }
    harness.Engine().RegisterScene("Holder", [](engine::Scene&) { BuildServiceHolder(); });
    harness.Engine().LoadSceneNow("Holder");
    EXPECT_EQ(StaticContainer::MusicPlayer()->IsEnabled(), GetParam().on);
    EXPECT_EQ(StaticContainer::SoundPlayer()->IsEnabled(), GetParam().on);
}

// No key counts as on, and so do 1 and 7; 0 and -1 count as off. The 7 and the -1 show that the
// choice is not a plain comparison with 1 or with 0.
INSTANTIATE_TEST_SUITE_P(Stored, AudioChoiceTest,
                         ::testing::Values(StoredChoice{false, 0, true},
                                           StoredChoice{true, 1, true}, StoredChoice{true, 7, true},
                                           StoredChoice{true, 0, false},
                                           StoredChoice{true, -1, false}),
                         ::testing::PrintToStringParamName());

}  // namespace
