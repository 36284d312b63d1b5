/*
 * Checks the reports, the sign-in and the two views of ServicesHelper through the local game
 * services, with a memory backend under the fixture. Reports need a signed-in player and do
 * nothing without one, while opening the achievements signs the player in first. A view's handler
 * answers when the view closes, or with false when it can't be shown. Most checks step a few
 * frames between the call and the result; with services unavailable the handlers answer inside the
 * call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/MemoryCloudBackend.h"
#include "services/ServicesHelper.h"
#include "support/ServicesFixture.h"

namespace {
using testing_support::ServicesFixture;

class ServicesHelperTest : public ::testing::Test {
protected:
    ServicesHelper& Helper() { return *StaticContainer::ServicesHelper(); }
    // The ASSERTs leave only this function when they fail, so the calling test still goes on. The
    // handler ignores its argument: `done` means answered, and IsSignedInServices then tells
    // whether it worked.
    void SignIn() {
        bool done = false;
        Helper().SignInServices([&](bool) { done = true; });
        ASSERT_TRUE(f.FramesUntilSet(done));
        ASSERT_TRUE(Helper().IsSignedInServices());
    }
    // Finds the fragment anywhere in a line, so a test can show that an operation left no trace
    // without knowing the full text.
    bool Logged(const std::string& fragment) const {
        for (const auto& line : f.harness.LogLines()) {
            if (line.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Building the fixture signs nobody in; tests that need a player call SignIn themselves.
    ServicesFixture f{std::make_unique<MemoryCloudBackend>()};
};

TEST_F(ServicesHelperTest, SendAchievReportsOneStepOfTheAchievement) {
    SignIn();
    // One call is worth 100 divided by the number of steps: 4 steps give 25 percent, a single step
    // 100.
    const struct {
        const char* id;
        double percent;
    } cases[] = {
        {"achievement_hint_master", 25.0},     // 4 steps
        {"achievement_first_picture", 100.0},  // 1 step
        {"achievement_ten_pictures", 10.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Helper().SendAchiev(c.id);
        // The report is answered on a later frame, and its progress and log line are read after
        // that.
        f.harness.Frames(2);
        EXPECT_DOUBLE_EQ(f.services_->ProgressOf(c.id), c.percent);
        EXPECT_EQ(f.LogCount(std::string("[ServicesHelper] SendAchiev : id='") + c.id +
                             "'; success='True'; error=''"),
                  1);
    }
    // An unknown id is not dropped silently: the services' error ends up in the log line.
    Helper().SendAchiev("achievement_nobody_made");
    f.harness.Frames(2);
    EXPECT_EQ(f.LogCount("[ServicesHelper] SendAchiev : id='achievement_nobody_made'; "
                         "success='False'; error='unknown achievement 'achievement_nobody_made''"),
              1);
}

TEST_F(ServicesHelperTest, SendScoreReportsAndLogsTheScore) {
    SignIn();
    // Too large for 32 bits. Cut to 32 bits anywhere on the way it would come back as 705,032,704,
    // so the checks show that the full value is kept and logged.
    Helper().SendScore("leaderboard_pictures_solved", 5'000'000'000);
    f.harness.Frames(2);
    EXPECT_EQ(f.services_->BestScore("leaderboard_pictures_solved"), 5'000'000'000);
    // The tag in this line has its own spelling, and the expected text has to follow it.
    EXPECT_EQ(f.LogCount("[ServicseHelper] SendScore : id='leaderboard_pictures_solved'; "
                         "value='5000000000'; success='True'; error=''"),
              1);
}

TEST_F(ServicesHelperTest, WhileSignedOutTheReportsDoNothingAndSignNobodyIn) {
    Helper().SendScore("leaderboard_pictures_solved", 7);
    Helper().SendAchiev("achievement_hint_master");
    f.harness.Frames(3);
    EXPECT_FALSE(f.services_->BestScore("leaderboard_pictures_solved"));
    EXPECT_DOUBLE_EQ(f.services_->ProgressOf("achievement_hint_master"), 0.0);
    // Not even a failure is logged, so the helper stops before it reports anything.
    EXPECT_FALSE(Logged("SendScore"));
    EXPECT_FALSE(Logged("SendAchiev"));
    EXPECT_FALSE(Helper().IsSignedInServices());
}

TEST_F(ServicesHelperTest, ShowAchevsSignsInFirstAndAnswersWhenTheViewCloses) {
    std::vector<bool> calls;
    Helper().ShowAchevs([&](bool success) { calls.push_back(success); });
    ASSERT_TRUE(testing_support::FramesUntil(
        f.harness, [&] { return f.harness.IsActive("GameServicesView"); }));
    EXPECT_TRUE(Helper().IsSignedInServices());
    EXPECT_TRUE(calls.empty()) << "open until the player closes it";
    EXPECT_EQ(f.harness.TextOf("StaticContainer/GameServicesView/sheet/title"), "Achievements");
    EXPECT_EQ(f.harness.TextOf("StaticContainer/GameServicesView/sheet/row2/label"), "Hint master");
    // Achievements without any progress are listed too, at 0%.
    EXPECT_EQ(f.harness.TextOf("StaticContainer/GameServicesView/sheet/row2/value"), "0%");

    f.harness.Tap("closeButton");
    f.harness.Frames(1);
    // Success here means that the view was shown and has been closed, hence the empty list before
    // the tap.
    EXPECT_EQ(calls, std::vector<bool>{true});
    EXPECT_FALSE(f.harness.IsActive("GameServicesView"));
    EXPECT_EQ(f.LogCount("[ServicesHelper] ShowAchevs : error=''"), 1);
}

TEST_F(ServicesHelperTest, ShowLeaderbordShowsTheBoardOrFailsForAnUnknownOne) {
    SignIn();
    // Sent first, so that the board has a row for alice to show.
    Helper().SendScore("leaderboard_pictures_solved", 42);
    // Shared by the three calls below, so the order of the answers shows which came first: the
    // refused second view, then the closed first one, then the unknown board.
    std::vector<bool> calls;
    Helper().ShowLeaderbord("leaderboard_pictures_solved",
                            [&](bool success) { calls.push_back(success); });
    f.harness.Frames(2);
    EXPECT_EQ(f.harness.TextOf("StaticContainer/GameServicesView/sheet/title"), "Pictures solved");
    EXPECT_EQ(f.harness.TextOf("StaticContainer/GameServicesView/sheet/subtitle"),
              "All time · Player: alice");
    EXPECT_EQ(f.harness.TextOf("StaticContainer/GameServicesView/sheet/row0/label"), "1. alice");
    EXPECT_EQ(f.harness.TextOf("StaticContainer/GameServicesView/sheet/row0/value"), "42");
    // A second view while one is open fails and leaves the first.
    Helper().ShowAchevs([&](bool success) { calls.push_back(success); });
    f.harness.Frames(2);
    EXPECT_EQ(calls, std::vector<bool>{false});
    f.harness.Tap("closeButton");
    // The true comes from the leaderboard's own handler, which shows that the refused view neither
    // closed it nor took its place.
    EXPECT_EQ(calls, (std::vector<bool>{false, true}));

    Helper().ShowLeaderbord("leaderboard_gone", [&](bool success) { calls.push_back(success); });
    f.harness.Frames(2);
    EXPECT_EQ(calls, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(f.LogCount("[ServicesHelper] ShowLeaderbord : error='unknown leaderboard "
                         "'leaderboard_gone''"),
              1);
}

class UnavailableServicesTest : public ::testing::Test {
protected:
    // Static, since it is called while the fixture object is still being built, to initialise `f`.
    static LocalGameServices::Options Unavailable() {
        auto options = ServicesFixture::AliceOptions();
        options.available = false;
        return options;
    }
    ServicesFixture f{std::make_unique<MemoryCloudBackend>(), Unavailable()};
};

TEST_F(UnavailableServicesTest, EveryOperationFailsAtOnceOrDoesNothing) {
    ServicesHelper& helper = *StaticContainer::ServicesHelper();
    std::vector<bool> calls;
    helper.SignInServices([&](bool success) { calls.push_back(success); });
    // No frame has run yet, so the answer came from within SignInServices.
    EXPECT_EQ(calls, std::vector<bool>{false});
    helper.ShowAchevs([&](bool success) { calls.push_back(success); });
    helper.ShowLeaderbord("leaderboard_pictures_solved",
                          [&](bool success) { calls.push_back(success); });
    EXPECT_EQ(calls, (std::vector<bool>{false, false, false}));
    helper.SendAchiev("achievement_hint_master");
    // Gives anything put off to a later frame time to happen before the checks that no view,
    // sign-in or progress has appeared.
    f.harness.Frames(3);
    EXPECT_FALSE(helper.IsSignedInServices());
    EXPECT_FALSE(f.harness.IsActive("GameServicesView"));
    EXPECT_DOUBLE_EQ(f.services_->ProgressOf("achievement_hint_master"), 0.0);
}
}  // namespace
