#include <gtest/gtest.h>

#include "app/MusicPlayer.h"
#include "app/StaticContainer.h"
#include "engine/Audio.h"
#include "scenes/Scenes.h"
#include "support/EngineHarness.h"

namespace {

TEST(MainMenuSceneTest, CarriesTheServiceHolderAndPlaysTheMenuMusic) {
    testing_support::EngineHarness harness;
    RegisterScenes(harness.Engine());
    harness.Engine().LoadSceneNow("MainMenu");
    harness.Frames(1);

    MusicPlayer* music = StaticContainer::MusicPlayer();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(StaticContainer::Instance()->gameObject().Name(), "StaticContainer");
    EXPECT_EQ(music->CurrentMusicName(), "music_game");
    ASSERT_NE(music->Source()->Clip(), nullptr);
    EXPECT_EQ(music->Source()->Clip()->Name(), "music_game");
    EXPECT_FLOAT_EQ(music->Source()->Volume(), 0.2f);
    EXPECT_TRUE(music->Source()->Loop());
    EXPECT_TRUE(music->Source()->IsPlaying());
    EXPECT_FALSE(harness.LogContains("audio clip missing"));

    // Loading the menu again keeps the music going and the first holder in place.
    StaticContainer* first = StaticContainer::Instance();
    harness.Engine().LoadScene("MainMenu");
    harness.Frames(2);
    EXPECT_EQ(StaticContainer::Instance(), first);
    EXPECT_TRUE(music->Source()->IsPlaying());
}

}  // namespace
