/*
 * Keeps sign-in, scores and achievement progress in memory and answers requests through a queue
 * that Update drains. Reports change the stored values at once and queue just their answer, while
 * a sign-in is decided when its queued call runs. Views need a signed-in player and a running
 * engine, and one can be open at a time. A view that opens hands its completion to the sheet, and
 * one that is refused answers through the queue.
 */
#include "services/LocalGameServices.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Engine.h"
#include "services/PlayerId.h"

namespace overlays = game_services_overlays;

namespace {
// Rounded down, so 99.9 reads 99% and an achievement shows 100% only when it is complete.
std::string PercentText(double percent) {
    return std::to_string(static_cast<int>(std::floor(percent))) + "%";
}
}  // namespace

LocalGameServices::LocalGameServices(Options options) : options_(std::move(options)) {}

LocalGameServices::~LocalGameServices() {
    // A sheet still open is taken down with the services, but not once the engine itself is gone.
    if (engine::GameObject* view = view_.Get(); view && engine::Engine::Exists()) {
        engine::Destroy(*view);
    }
}

std::string LocalGameServices::LocalPlayerId() const {
    return signedIn_ ? options_.playerId : std::string();
}

void LocalGameServices::Later(std::function<void()> call) {
    due_.push_back(std::move(call));
}

void LocalGameServices::Update() {
    // Calls queued by these calls wait for the next frame.
    auto due = std::exchange(due_, {});
    for (std::size_t i = 0; i < due.size(); ++i) {
        // If the first of three calls throws, the other two go back to the front of the queue,
        // ahead of anything the first one queued. The call that threw is dropped, not retried.
        try {
            due[i]();
        } catch (...) {
            // The rest still run, at the next frame.
            due_.insert(due_.begin(),
                        std::make_move_iterator(due.begin() + static_cast<long>(i) + 1),
                        std::make_move_iterator(due.end()));
            throw;
        }
    }
}

// Everything is checked when the queued call runs, so IsSignedIn stays false until the next
// Update. Of two requests made in one frame, the first signs in and shows the banner; the second
// just reports success.
void LocalGameServices::SignIn(SignInHandler completion) {
    Later([this, completion = std::move(completion)] {
        bool success = false;
        std::string error;
        if (!options_.available) {
            error = "game services are not available";
        } else if (signedIn_) {
            success = true;
        } else if (!player_id::IsValid(options_.playerId)) {
            error = "no player to sign in: start the game with --player NAME";
        } else {
            signedIn_ = true;
            success = true;
            // Without an engine there is nowhere to draw the banner, but the sign-in still
            // succeeds.
            if (engine::Engine::Exists()) {
                overlays::ShowBanner("signed_in", options_.playerId);
            }
        }
        if (completion) {
            completion(success, error);
        }
    });
}

// On false the completion is already queued with the reason, so the caller must return without
// calling it. It is copied rather than moved, because on true the caller still passes it to
// OpenView.
bool LocalGameServices::CanOpenView(const ViewClosedHandler& completion) {
    std::string error;
    if (!signedIn_) {
        error = "not signed in";
    } else if (view_.Get() != nullptr) {
        error = "another view is open";
    } else if (!engine::Engine::Exists()) {
        error = "no screen to show the view on";
    }
    if (error.empty()) {
        return true;
    }
    Later([completion, error] {
        if (completion) {
            completion(error);
        }
    });
    return false;
}

void LocalGameServices::OpenView(const std::string& title, const std::string& subtitle,
                                 const std::vector<overlays::Row>& rows,
                                 ViewClosedHandler completion) {
    // The handle kept here is what makes CanOpenView refuse a second view and lets the destructor
    // remove the sheet.
    view_ = overlays::ShowSheet(title, subtitle, rows, [completion = std::move(completion)] {
        if (completion) {
            completion("");
        }
    });
}

void LocalGameServices::ShowAchievements(ViewClosedHandler completion) {
    if (!CanOpenView(completion)) {
        return;
    }
    const bool russian = overlays::SpeaksRussian();
    std::vector<overlays::Row> rows;
    for (const auto& achievement : options_.catalogue.achievements) {
        rows.push_back({russian ? achievement.titleRu : achievement.title,
                        PercentText(ProgressOf(achievement.id))});
    }
    OpenView(overlays::Text("achievements"), overlays::Text("player", options_.playerId), rows,
             std::move(completion));
}

void LocalGameServices::ShowLeaderboard(const std::string& leaderboardId,
                                        ViewClosedHandler completion) {
    // Looked up before the sign-in check, so an unknown id is reported as such even when nobody is
    // signed in. ReportScore checks in the opposite order.
    const auto* leaderboard = options_.catalogue.FindLeaderboard(leaderboardId);
    if (!leaderboard) {
        Later([completion, leaderboardId] {
            if (completion) {
                completion("unknown leaderboard '" + leaderboardId + "'");
            }
        });
        return;
    }
    if (!CanOpenView(completion)) {
        return;
    }
    const bool russian = overlays::SpeaksRussian();
    std::vector<overlays::Row> rows;
    // There is one local player, so the board has a single row, ranked first, or the line saying
    // there are no scores.
    if (const auto best = BestScore(leaderboardId)) {
        rows.push_back({"1. " + options_.playerId, std::to_string(*best)});
    } else {
        rows.push_back({overlays::Text("no_scores"), ""});
    }
    OpenView(russian ? leaderboard->titleRu : leaderboard->title,
             overlays::Text("all_time") + " · " + overlays::Text("player", options_.playerId), rows,
             std::move(completion));
}

void LocalGameServices::ReportScore(const std::string& leaderboardId, std::int64_t value,
                                    ReportHandler completion) {
    std::string error;
    if (!signedIn_) {
        error = "not signed in";
    } else if (!options_.catalogue.FindLeaderboard(leaderboardId)) {
        error = "unknown leaderboard '" + leaderboardId + "'";
    } else {
        // emplace leaves an existing entry alone, so a first score is stored as it is, even a
        // negative one, and later ones count only when higher: 300 followed by 200 stays 300.
        auto [it, added] = scores_.emplace(leaderboardId, value);
        if (!added) {
            it->second = std::max(it->second, value);
        }
    }
    Later([completion = std::move(completion), error] {
        if (completion) {
            completion(error.empty(), error);
        }
    });
}

int LocalGameServices::StepsToComplete(const std::string& achievementId) const {
    const auto* achievement = options_.catalogue.FindAchievement(achievementId);
    // An unknown achievement, or a catalogue entry below 1, counts as one step, so callers can
    // divide by the result.
    return achievement ? std::max(achievement->steps, 1) : 1;
}

void LocalGameServices::ReportProgress(const std::string& achievementId, double percent,
                                       ReportHandler completion) {
    std::string error;
    if (!signedIn_) {
        error = "not signed in";
    } else if (!options_.catalogue.FindAchievement(achievementId)) {
        error = "unknown achievement '" + achievementId + "'";
    } else if (!(percent >= 0.0 && percent <= 100.0)) {
        // The negated range test also brings NaN here, since every comparison with it is false;
        // stored, it would upset the maximum below.
        error = "progress " + std::to_string(percent) + " is not a percentage";
    } else {
        // A new entry starts at 0, and progress never goes back: 40 followed by 25 stays 40.
        double& progress = progress_[achievementId];
        progress = std::max(progress, percent);
    }
    Later([completion = std::move(completion), error] {
        if (completion) {
            completion(error.empty(), error);
        }
    });
}

double LocalGameServices::ProgressOf(const std::string& achievementId) const {
    const auto it = progress_.find(achievementId);
    return it == progress_.end() ? 0.0 : it->second;
}

std::optional<std::int64_t> LocalGameServices::BestScore(const std::string& leaderboardId) const {
    const auto it = scores_.find(leaderboardId);
    return it == scores_.end() ? std::nullopt : std::optional<std::int64_t>(it->second);
}
