#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The game services of the platform: the local player's sign-in, the achievements and
// leaderboard views, score and progress reports. Main thread only; every completion is called
// once, on the main thread, and never from inside the call that asked for it.
class IGameServices {
public:
    using SignInHandler = std::function<void(bool success, const std::string& error)>;
    // An empty error text means the view closed normally.
    using ViewClosedHandler = std::function<void(const std::string& error)>;
    using ReportHandler = std::function<void(bool success, const std::string& error)>;

    virtual ~IGameServices() = default;

    // Whether the device offers game services at all.
    virtual bool IsAvailable() const = 0;
    virtual bool IsSignedIn() const = 0;
    // The signed-in player's id; empty until someone is signed in.
    virtual std::string LocalPlayerId() const = 0;
    virtual void SignIn(SignInHandler completion) = 0;

    virtual void ShowAchievements(ViewClosedHandler completion) = 0;
    // The leaderboard's all-time view.
    virtual void ShowLeaderboard(const std::string& leaderboardId,
                                 ViewClosedHandler completion) = 0;

    virtual void ReportScore(const std::string& leaderboardId, std::int64_t value,
                             ReportHandler completion) = 0;
    // Steps needed to complete the achievement (at least 1).
    virtual int StepsToComplete(const std::string& achievementId) const = 0;
    virtual void ReportProgress(const std::string& achievementId, double percent,
                                ReportHandler completion) = 0;

    // Runs the completions that are due. Called every frame.
    virtual void Update() = 0;
    // Whether the next Update has completions to run.
    virtual bool HasDueWork() const { return false; }
};
