#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "services/GameServicesCatalogue.h"
#include "services/GameServicesOverlays.h"
#include "services/IGameServices.h"

// Game services of this device: one local player, who signs in by name (a banner says who),
// and achievements and a leaderboard kept for the run, shown in the services' own views.
class LocalGameServices final : public IGameServices {
public:
    struct Options {
        // Who signs in; a name that is not a valid player id makes the sign-in fail.
        std::string playerId;
        bool available = true;
        GameServicesCatalogue catalogue = GameServicesCatalogue::Default();
    };

    explicit LocalGameServices(Options options);
    ~LocalGameServices() override;
    LocalGameServices(const LocalGameServices&) = delete;
    LocalGameServices& operator=(const LocalGameServices&) = delete;

    bool IsAvailable() const override { return options_.available; }
    bool IsSignedIn() const override { return signedIn_; }
    std::string LocalPlayerId() const override;
    void SignIn(SignInHandler completion) override;
    void ShowAchievements(ViewClosedHandler completion) override;
    void ShowLeaderboard(const std::string& leaderboardId, ViewClosedHandler completion) override;
    void ReportScore(const std::string& leaderboardId, std::int64_t value,
                     ReportHandler completion) override;
    int StepsToComplete(const std::string& achievementId) const override;
    void ReportProgress(const std::string& achievementId, double percent,
                        ReportHandler completion) override;
    void Update() override;
    bool HasDueWork() const override { return !due_.empty(); }

    // The highest progress reported for the achievement, in percent; 0 when none.
    double ProgressOf(const std::string& achievementId) const;
    // The best score reported to the leaderboard; none when none.
    std::optional<std::int64_t> BestScore(const std::string& leaderboardId) const;

private:
    // Runs at the next Update, so that no completion runs inside the call that asked for it.
    void Later(std::function<void()> call);
    // Fails the view at once when it cannot open; true when it may.
    bool CanOpenView(const ViewClosedHandler& completion);
    void OpenView(const std::string& title, const std::string& subtitle,
                  const std::vector<game_services_overlays::Row>& rows,
                  ViewClosedHandler completion);

    Options options_;
    bool signedIn_ = false;
    std::vector<std::function<void()>> due_;
    std::map<std::string, double> progress_;
    std::map<std::string, std::int64_t> scores_;
    engine::Handle<engine::GameObject> view_;
};
