/*
 * Follows StaticContainer from its first scene to its destruction: it publishes the services found
 * on its own game object through static accessors, outlives scene changes, and empties the
 * accessors when it goes. The fixture registers one scene with a holder and one without, and
 * loading them in turn shows both the survival and the fate of a second holder. Banner requests
 * are counted from the engine's log, which tells how often a holder asked, not just whether a
 * banner is up.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/MusicPlayer.h"
#include "app/SoundPlayer.h"
#include "app/StaticContainer.h"
#include "engine/GameObject.h"
#include "scenes/ServiceHolder.h"
#include "services/AdsHelper.h"
#include "services/HouseAds.h"
#include "services/SavingHelper.h"
#include "services/ServicesHelper.h"
#include "support/EngineHarness.h"

namespace {

// The holder's ask for the banner: remembered before the banner exists, applied after.
long BannerRequests(const testing_support::EngineHarness& harness) {
    const auto& lines = harness.LogLines();
    // Adds up both forms a request can take in the log. Whole lines are compared, over the entire
    // log of the harness, so the result is the total of the run so far and a repeated request
    // would raise it to 2.
    return std::count(lines.begin(), lines.end(), std::string("ShowBanner()")) +
           std::count(lines.begin(), lines.end(), std::string("_bannerView.Show"));
}

class StaticContainerTest : public ::testing::Test {
protected:
    // Registers the scenes without loading them, so a test can look at the state between the load
    // and the first frame.
    void SetUp() override {
        harness.Engine().RegisterScene("WithHolder", [](engine::Scene&) {
            BuildServiceHolder();
            engine::CreateObject("Canvas");
        });
        harness.Engine().RegisterScene("Other",
                                       [](engine::Scene&) { engine::CreateObject("Canvas"); });
    }
    testing_support::EngineHarness harness;
};

TEST_F(StaticContainerTest, PublishesItsServicesAndAsksForTheBannerBeforeTheFirstFrame) {
    harness.Engine().LoadSceneNow("WithHolder");
    StaticContainer* holder = StaticContainer::Instance();
    ASSERT_NE(holder, nullptr);
    engine::GameObject& object = holder->gameObject();
    EXPECT_EQ(object.Name(), "StaticContainer");
    EXPECT_EQ(StaticContainer::MusicPlayer(), object.GetComponent<MusicPlayer>());
    EXPECT_EQ(StaticContainer::SoundPlayer(), object.GetComponent<SoundPlayer>());
    EXPECT_EQ(StaticContainer::AdsHelper(), object.GetComponent<AdsHelper>());
    EXPECT_EQ(StaticContainer::SavingHelper(), object.GetComponent<SavingHelper>());
    EXPECT_EQ(StaticContainer::ServicesHelper(), object.GetComponent<ServicesHelper>());
    // The comparisons above would also hold if both sides were null; this rules that out for the
    // music player.
    EXPECT_NE(StaticContainer::MusicPlayer(), nullptr);
    // The services are there as soon as the scene is loaded, but the request for the banner waits
    // for the first frame. It is made once: another second of frames leaves the count at 1.
    EXPECT_EQ(BannerRequests(harness), 0);

    harness.Frames(1);
    EXPECT_EQ(BannerRequests(harness), 1);
    harness.Wait(1.0f);
    EXPECT_EQ(BannerRequests(harness), 1);
    EXPECT_TRUE(object.GetComponent<HouseAds>()->BannerShown());
}

TEST_F(StaticContainerTest, SurvivesSceneChangesAndALaterHolderRemovesItself) {
    harness.Engine().LoadSceneNow("WithHolder");
    harness.Frames(1);
    StaticContainer* first = StaticContainer::Instance();
    MusicPlayer* music = StaticContainer::MusicPlayer();
    SoundPlayer* sound = StaticContainer::SoundPlayer();
    music->PlayMusic("music_game", 0.1f);

    harness.Engine().LoadScene("Other");
    harness.Frames(1);
    EXPECT_EQ(StaticContainer::Instance(), first);
    // The music's source belongs to the holder, so it plays on through a scene that has no holder.
    EXPECT_TRUE(music->Source()->IsPlaying());

    harness.Engine().LoadScene("WithHolder");
    // One frame carries out the load, which builds a second holder; the other lets that holder's
    // removal finish before the objects are counted.
    harness.Frames(2);
    EXPECT_EQ(StaticContainer::Instance(), first);
    EXPECT_EQ(StaticContainer::MusicPlayer(), music);
    EXPECT_EQ(StaticContainer::SoundPlayer(), sound);
    EXPECT_TRUE(music->Source()->IsPlaying());
    EXPECT_EQ(harness.Engine().FindObjectsOfType<StaticContainer>().size(), 1u);
    // The later holder went without asking for a banner of its own, so the total is still that of
    // the first.
    EXPECT_EQ(BannerRequests(harness), 1);
}

TEST_F(StaticContainerTest, MissingServiceLeavesItsPropertyEmpty) {
    harness.Engine().RegisterScene("SoundOnly", [](engine::Scene&) {
        engine::GameObject& holder = engine::CreateObject("StaticContainer");
        // The sound player is the one service on this holder. The other accessors give null, and
        // the frame passes without an error or a banner request, as there is no AdsHelper to ask.
        holder.AddComponent<SoundPlayer>();
        holder.AddComponent<StaticContainer>();
    });
    harness.Engine().LoadSceneNow("SoundOnly");
    EXPECT_NO_THROW(harness.Frames(1));
    EXPECT_NE(StaticContainer::SoundPlayer(), nullptr);
    EXPECT_EQ(StaticContainer::MusicPlayer(), nullptr);
    EXPECT_EQ(StaticContainer::AdsHelper(), nullptr);
    EXPECT_EQ(BannerRequests(harness), 0);
}

TEST(StaticContainerLifetimeTest, PropertiesAreEmptyOnceTheHolderIsGone) {
    {
        testing_support::EngineHarness harness;
        harness.Engine().RegisterScene("WithHolder", [](engine::Scene&) { BuildServiceHolder(); });
        harness.Engine().LoadSceneNow("WithHolder");
        ASSERT_NE(StaticContainer::Instance(), nullptr);
        engine::Destroy(StaticContainer::Instance()->gameObject());
        // The accessors are checked after a frame because the destruction is complete only then.
        harness.Frames(1);
        EXPECT_EQ(StaticContainer::Instance(), nullptr);
        EXPECT_EQ(StaticContainer::MusicPlayer(), nullptr);
        EXPECT_EQ(StaticContainer::SoundPlayer(), nullptr);
    }

    // The next run's holder takes over.
    testing_support::EngineHarness harness;
    harness.Engine().RegisterScene("WithHolder", [](engine::Scene&) { BuildServiceHolder(); });
    harness.Engine().LoadSceneNow("WithHolder");
    harness.Frames(1);
    EXPECT_NE(StaticContainer::MusicPlayer(), nullptr);
    // The new harness has a log of its own, so this one request was made by the new holder.
    EXPECT_EQ(BannerRequests(harness), 1);
}

}  // namespace
