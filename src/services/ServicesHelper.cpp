#include "services/ServicesHelper.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Object.h"
#include "services/NativeServices.h"

namespace {
const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

void Call(const ServicesHelper::OperationCompletedHandler& handler, bool success) {
    if (handler) {
        handler(success);
    }
}
}  // namespace

void ServicesHelper::OnEnable() {
    _available = NativeServices::GameServices().IsAvailable();
}

bool ServicesHelper::IsSignedInServices() const {
    return _available && NativeServices::GameServices().IsSignedIn();
}

void ServicesHelper::SignInServices(OperationCompletedHandler completedHandler) {
    if (!_available) {
        Call(completedHandler, false);
        return;
    }
    if (NativeServices::GameServices().IsSignedIn()) {
        Call(completedHandler, true);
        return;
    }
    NativeServices::GameServices().SignIn(
        [completedHandler](bool success, const std::string& error) {
            Call(completedHandler, success);
            engine::Debug::Log(std::string("[ServicesHelper] SignInServices : success='") +
                               TrueFalse(success) + "'; error='" + error + "'");
        });
}

void ServicesHelper::ShowAchevs(OperationCompletedHandler completedHandler) {
    if (IsSignedInServices()) {
        NativeServices::GameServices().ShowAchievements(
            [completedHandler](const std::string& error) {
                Call(completedHandler, error.empty());
                engine::Debug::Log("[ServicesHelper] ShowAchevs : error='" + error + "'");
            });
        return;
    }
    // The sign-in may answer after this component is gone.
    engine::Handle<ServicesHelper> self(this);
    SignInServices([self, completedHandler](bool success) {
        ServicesHelper* helper = self.Get();
        if (success && helper) {
            helper->ShowAchevs(completedHandler);
        } else {
            Call(completedHandler, false);
        }
    });
}

void ServicesHelper::ShowLeaderbord(const std::string& id,
                                    OperationCompletedHandler completedHandler) {
    if (IsSignedInServices()) {
        NativeServices::GameServices().ShowLeaderboard(
            id, [completedHandler](const std::string& error) {
                Call(completedHandler, error.empty());
                engine::Debug::Log("[ServicesHelper] ShowLeaderbord : error='" + error + "'");
            });
        return;
    }
    engine::Handle<ServicesHelper> self(this);
    SignInServices([self, id, completedHandler](bool success) {
        ServicesHelper* helper = self.Get();
        if (success && helper) {
            helper->ShowLeaderbord(id, completedHandler);
        } else {
            Call(completedHandler, false);
        }
    });
}

void ServicesHelper::SendScore(const std::string& leaderbaordId, std::int64_t value) {
    if (!IsSignedInServices()) {
        return;
    }
    NativeServices::GameServices().ReportScore(
        leaderbaordId, value, [leaderbaordId, value](bool success, const std::string& error) {
            engine::Debug::Log("[ServicseHelper] SendScore : id='" + leaderbaordId + "'; value='" +
                               std::to_string(value) + "'; success='" + TrueFalse(success) +
                               "'; error='" + error + "'");
        });
}

void ServicesHelper::SendAchiev(const std::string& achievId) {
    if (!IsSignedInServices()) {
        return;
    }
    // A service that answers 0 steps must not make the report infinite.
    const int steps = std::max(NativeServices::GameServices().StepsToComplete(achievId), 1);
    const double percent = 1.0 / static_cast<double>(steps) * 100.0;
    NativeServices::GameServices().ReportProgress(
        achievId, percent, [achievId](bool success, const std::string& error) {
            engine::Debug::Log("[ServicesHelper] SendAchiev : id='" + achievId + "'; success='" +
                               TrueFalse(success) + "'; error='" + error + "'");
        });
}
