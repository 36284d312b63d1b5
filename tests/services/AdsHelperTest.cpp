#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "services/AdsHelper.h"
#include "services/HouseAds.h"
#include "support/EngineHarness.h"

namespace {

constexpr const char* VideoFailed =
    "HandleRewardBasedVideoFailedToLoad event received with message: No fill: every load fails "
    "in this run";
constexpr const char* BannerFailed =
    "HandleFailedToReceiveAd event received with message: No fill: every load fails in this run";

// A scene with a button that counts clicks and, kept across scenes like the service holder,
// the ads service over the real house ads. Time is the harness's fake clock.
class AdsRig {
public:
    explicit AdsRig(HouseAds::Settings settings = {}, bool withPackage = true) {
        harness.Engine().RegisterScene("Ads", [this, settings, withPackage](engine::Scene&) {
            engine::GameObject& canvas = engine::CreateObject("Canvas");
            canvas.SetSize(5.625f, 10.0f);
            canvas.AddComponent<engine::ImageView>();
            engine::GameObject& button = engine::CreateObject("sceneButton", &canvas);
            button.SetSize(5.625f, 10.0f);
            button.AddComponent<engine::ImageView>();
            button.AddComponent<engine::Button>().AddListener([this] { ++sceneClicks; });

            engine::GameObject& services = engine::CreateObject("Services");
            if (withPackage) {
                services.AddComponent<HouseAds>(settings);
            }
            auto& ads = services.AddComponent<AdsHelper>();
            ads.SetAppId("test-app");
            ads.SetBannerUnitId("test-banner");
            ads.SetRewardBasedVideoUnitId("test-video");
            engine::DontDestroyOnLoad(services);
        });
        harness.Engine().LoadSceneNow("Ads");
    }

    AdsHelper& Ads() { return *harness.Find("Services").GetComponent<AdsHelper>(); }
    HouseAds* House() { return harness.Find("Services").GetComponent<HouseAds>(); }
    bool OverlayShown() { return harness.IsActive("AdVideo"); }

    long Count(const std::string& line) const {
        const auto& lines = harness.LogLines();
        return std::count(lines.begin(), lines.end(), line);
    }
    // Where a line first appears in the log; the end when it does not.
    std::size_t IndexOf(const std::string& line) const {
        const auto& lines = harness.LogLines();
        return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) -
                                        lines.begin());
    }
    // Runs frames until the log holds the line `count` times; returns the game time then.
    double WaitForLine(const std::string& line, long count = 1, float limit = 30.0f) {
        const double until = engine::Time::GameTime() + static_cast<double>(limit);
        while (Count(line) < count && engine::Time::GameTime() < until) {
            harness.Frames(1);
        }
        EXPECT_GE(Count(line), count) << line;
        return engine::Time::GameTime();
    }

    // Two frames of game time: how far a moment can land from the time it was due.
    double Slack() const { return 2.0 * static_cast<double>(harness.Step()); }

    testing_support::EngineHarness harness;
    int sceneClicks = 0;
};

TEST(AdsHelperTest, AVideoPlaysAboveEverythingAndRewardsOnlyOnceItsCountdownHasRunOut) {
    AdsRig rig;
    rig.harness.Frames(1);
    EXPECT_EQ(rig.Count("[HouseAds] Initialize : test-app"), 1);
    EXPECT_FALSE(rig.House()->VideoLoaded());

    // Nothing loaded yet: nothing happens and the callback is dropped.
    int early = 0;
    rig.Ads().PlayVideo([&] { ++early; });
    rig.harness.Frames(1);
    EXPECT_FALSE(rig.OverlayShown());

    // The load answers half a second of game time after the request made at start.
    const double loadedAt = rig.WaitForLine("HandleRewardBasedVideoLoaded event received");
    EXPECT_NEAR(loadedAt, 0.5, rig.Slack());

    int rewards = 0;
    rig.Ads().PlayVideo([&] {
        engine::Debug::Log("reward callback");
        ++rewards;
    });
    const double shownAt = engine::Time::GameTime();
    ASSERT_TRUE(rig.OverlayShown());
    EXPECT_FALSE(rig.House()->VideoLoaded()) << "a shown video is used up";
    rig.harness.Frames(1);
    EXPECT_LT(rig.IndexOf("HandleRewardBasedVideoOpened event received"),
              rig.IndexOf("HandleRewardBasedVideoStarted event received"));
    EXPECT_EQ(rig.Count("HandleRewardBasedVideoStarted event received"), 1);

    // The overlay catches every tap: the scene's full-screen button under it never clicks.
    for (const auto& point :
         std::vector<engine::Vec2>{{0.0f, 0.0f}, {-2.7f, -4.9f}, {2.7f, 4.9f}}) {
        rig.harness.TapAt(point.x, point.y);
    }
    rig.harness.Tap("adPanel");
    EXPECT_EQ(rig.sceneClicks, 0);

    const double rewardedAt = rig.WaitForLine("reward callback");
    EXPECT_GE(rewardedAt - shownAt, 5.0 - 1e-6);
    EXPECT_LT(rewardedAt - shownAt, 5.0 + rig.Slack());
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(early, 0);
    // Logged before the callback runs, with the amount as the shortest double text.
    EXPECT_EQ(rig.IndexOf("HandleRewardBasedVideoRewarded event received for 1 reward") + 1,
              rig.IndexOf("reward callback"));

    // The overlay waits for the player; closing it asks for the next video at once.
    rig.harness.Wait(2.0f);
    EXPECT_TRUE(rig.OverlayShown());
    EXPECT_EQ(rig.Count("HandleRewardBasedVideoClosed event received"), 0);
    rig.harness.Tap("adCloseButton");
    EXPECT_FALSE(rig.OverlayShown());
    EXPECT_EQ(rig.Count("HandleRewardBasedVideoClosed event received"), 1);
    rig.WaitForLine("HandleRewardBasedVideoLoaded event received", 2, 1.0f);
    EXPECT_EQ(rewards, 1);

    rig.harness.Tap("sceneButton");
    EXPECT_EQ(rig.sceneClicks, 1) << "the scene takes taps again once the video is closed";
}

TEST(AdsHelperTest, ClosingEarlyGivesNoRewardAndOnlyTheLatestCallbackRunsOnTheNextReward) {
    AdsRig rig;
    rig.harness.Wait(0.6f);
    ASSERT_TRUE(rig.House()->VideoLoaded());

    std::vector<std::string> ran;
    rig.Ads().PlayVideo([&] { ran.push_back("first"); });
    rig.harness.Frames(1);
    // While it plays there is no video to show: this callback is dropped.
    rig.Ads().PlayVideo([&] { ran.push_back("dropped"); });
    rig.harness.Wait(2.0f);
    EXPECT_EQ(rig.Count("HandleRewardBasedVideoOpened event received"), 1);

    rig.harness.Tap("adCloseButton");
    EXPECT_EQ(rig.Count("HandleRewardBasedVideoClosed event received"), 1);
    EXPECT_EQ(rig.House()->CountdownSecondsLeft(), 0.0);
    // The early close asked for a new video; the first callback never runs without a reward.
    rig.WaitForLine("HandleRewardBasedVideoLoaded event received", 2, 1.0f);
    rig.harness.Wait(6.0f);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(rig.Count("HandleRewardBasedVideoRewarded event received for 1 reward"), 0);

    rig.Ads().PlayVideo([&] { ran.push_back("second"); });
    rig.harness.Wait(5.1f);
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
}

TEST(AdsHelperTest, ARewardWithNoCallbackOnlyLogs) {
    AdsRig rig;
    rig.harness.Wait(0.6f);
    rig.Ads().PlayVideo(nullptr);
    rig.harness.Wait(5.1f);
    EXPECT_EQ(rig.Count("HandleRewardBasedVideoRewarded event received for 1 reward"), 1);
    rig.harness.Tap("adCloseButton");
    for (const auto& line : rig.harness.LogLines()) {
        EXPECT_EQ(line.find("[Engine]"), std::string::npos) << line;
    }
}

TEST(AdsHelperTest, TheBannerFollowsTheRequestsAndTheFlagThroughAFailedLoad) {
    struct Case {
        const char* name;
        bool askedBeforeStart;  // the holder asked before the ads service started
        bool firstLoadFails;
        bool shownInTheEnd;
    };
    const std::vector<Case> cases = {
        {"asked first, loads", true, false, true},
        {"asked after start, loads", false, false, true},
        {"asked first, first load fails", true, true, true},
        // The flag never saw the ask, so the retry's request hides the banner.
        {"asked after start, first load fails", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HouseAds::Settings settings;
        settings.failLoads = c.firstLoadFails;
        AdsRig rig(settings);
        if (c.askedBeforeStart) {
            rig.Ads().ShowBanner();
            EXPECT_EQ(rig.Count("ShowBanner()"), 1);
        }
        rig.harness.Frames(1);
        EXPECT_EQ(rig.Count("RequestBanner()"), 1);
        if (!c.askedBeforeStart) {
            EXPECT_EQ(rig.Count("HideBanner()"), 1) << "the request applies the flag";
            rig.Ads().ShowBanner();
            EXPECT_EQ(rig.Count("_bannerView.Show"), 1);
        }
        EXPECT_FALSE(rig.House()->BannerShown()) << "nothing to show before the load answers";

        if (c.firstLoadFails) {
            const double failedAt = rig.WaitForLine(BannerFailed);
            EXPECT_FALSE(rig.House()->BannerShown());
            EXPECT_TRUE(rig.Ads().IsInvoking("RequestBanner"));
            rig.House()->SetFailLoads(false);
            rig.harness.Wait(5.0f - 2.0f * rig.harness.Step());
            EXPECT_EQ(rig.Count("RequestBanner()"), 1) << "not before five seconds";
            const double retriedAt = rig.WaitForLine("RequestBanner()", 2);
            EXPECT_NEAR(retriedAt - failedAt, 5.0, rig.Slack());
        }
        rig.WaitForLine("HandleAdLoaded event received");
        EXPECT_EQ(rig.House()->BannerShown(), c.shownInTheEnd);
        EXPECT_EQ(rig.harness.IsActive("AdBanner"), c.shownInTheEnd);
        rig.harness.Wait(12.0f);
        EXPECT_EQ(rig.Count("RequestBanner()"), c.firstLoadFails ? 2 : 1);
    }
}

TEST(AdsHelperTest, FailingVideoLoadsAreRetriedEveryFiveSecondsAndNothingPlaysMeanwhile) {
    HouseAds::Settings settings;
    settings.failLoads = true;
    AdsRig rig(settings);
    const double first = rig.WaitForLine(VideoFailed);
    EXPECT_TRUE(rig.Ads().IsInvoking("RequestRewardBasedVideo"));
    int rewards = 0;
    rig.Ads().PlayVideo([&] { ++rewards; });
    rig.harness.Frames(1);
    EXPECT_FALSE(rig.OverlayShown());

    // Each retry is asked for 5 s after a failure and answers half a second later.
    const double second = rig.WaitForLine(VideoFailed, 2);
    const double third = rig.WaitForLine(VideoFailed, 3);
    EXPECT_NEAR(second - first, 5.5, rig.Slack());
    EXPECT_NEAR(third - second, 5.5, rig.Slack());

    // The network comes back: the next retry loads and a video plays.
    rig.House()->SetFailLoads(false);
    rig.WaitForLine("HandleRewardBasedVideoLoaded event received");
    EXPECT_EQ(rig.Count(VideoFailed), 3);
    rig.Ads().PlayVideo([&] { ++rewards; });
    EXPECT_TRUE(rig.OverlayShown());
    rig.harness.Wait(5.1f);
    EXPECT_EQ(rewards, 1);
}

// Either side may go first; what is left must stay safe to call and call nobody.
TEST(AdsHelperTest, WhicheverOfServiceAndPackageGoesFirstTheOtherStaysSafe) {
    for (const bool serviceGoesFirst : {true, false}) {
        SCOPED_TRACE(serviceGoesFirst ? "service first" : "package first");
        AdsRig rig;
        rig.harness.Wait(0.6f);
        int rewards = 0;
        rig.Ads().PlayVideo([&] { ++rewards; });
        AdsHelper* ads = &rig.Ads();
        if (serviceGoesFirst) {
            engine::Destroy(*ads);
        } else {
            engine::Destroy(*rig.House());
        }
        rig.harness.Frames(1);
        if (!serviceGoesFirst) {
            ads->PlayVideo([&] { ++rewards; });
            ads->ShowBanner();
            ads->HideBanner();
        }
        rig.harness.Wait(6.0f);
        if (HouseAds* house = rig.House()) {
            EXPECT_TRUE(house->VideoShowing());
            rig.harness.Tap("adCloseButton");
        }
        rig.harness.Wait(1.0f);
        EXPECT_EQ(rewards, 0);
        EXPECT_EQ(rig.Count("HandleRewardBasedVideoClosed event received"), 0);
        for (const auto& line : rig.harness.LogLines()) {
            EXPECT_EQ(line.find("[Engine]"), std::string::npos) << line;
        }
    }
}

TEST(AdsHelperTest, WithoutAPackageTheServiceSaysSoAndDoesNothing) {
    AdsRig rig({}, false);
    rig.harness.Frames(1);
    EXPECT_EQ(rig.Count("[AdsHelper] Start : no ads package on Services"), 1);
    int rewards = 0;
    rig.Ads().PlayVideo([&] { ++rewards; });
    rig.Ads().ShowBanner();
    EXPECT_TRUE(rig.Ads().BannerEnabled());
    rig.harness.Wait(6.0f);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(rig.Count("RequestBanner()"), 0);
}

}  // namespace
