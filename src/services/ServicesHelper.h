#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"

// The player's sign-in to the game services, and the achievement and leaderboard operations.
// A handler slot may be empty and is then skipped.
class ServicesHelper : public engine::Component {
public:
    using OperationCompletedHandler = std::function<void(bool success)>;

    // False when the device offers no game services.
    bool IsSignedInServices() const;
    // Signs the local player in unless someone is already.
    void SignInServices(OperationCompletedHandler completedHandler);
    // The achievements view; signs in first when needed. Success when the view closed normally.
    void ShowAchevs(OperationCompletedHandler completedHandler);
    // The all-time view of the leaderboard with global id `id`; signs in first when needed.
    void ShowLeaderbord(const std::string& id, OperationCompletedHandler completedHandler);
    // Reports a score; nothing while signed out.
    void SendScore(const std::string& leaderbaordId, std::int64_t value);
    // Reports one step of the achievement, as (1 / steps) x 100 percent; nothing while signed out.
    void SendAchiev(const std::string& achievId);

protected:
    void OnEnable() override;

private:
    bool _available = false;
};
