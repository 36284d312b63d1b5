/*
 * Saves and loads the progress text through the cloud store, one asynchronous operation at a time.
 * Both enter through Begin, which initialises first when needed and restarts the operation, then
 * marks it as running, keeps its handler and subscribes. The store's notification arrives in
 * OnGameSaved or OnGameLoaded, which free the slot before they report, so a handler can start the
 * next operation at once. A load passes further checks, and perhaps a question to the player,
 * before Install touches the progress.
 */
#include "services/SavingHelper.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "model/Progress.h"
#include "services/NativeServices.h"
#include "services/ServicesHelper.h"

namespace {
const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

void Call(const SavingHelper::OperationCompletedHandler& handler, bool success) {
    if (handler) {
        handler(success);
    }
}

// A failure with its own name keeps it, whatever maybeWritten says. The two general ones leave the
// switch, and the flag decides: Unreachable becomes MaybeSaved when the write may have arrived,
// else Failed.
SavingHelper::Failure FailureOf(const CloudKeyValueStore::Answer& answer) {
    using Cloud = ICloudBackend::Failure;
    switch (answer.failure) {
        case Cloud::None:
            return SavingHelper::Failure::None;
        case Cloud::Timeout:
            return SavingHelper::Failure::TimedOut;
        case Cloud::LoginRefused:
            return SavingHelper::Failure::LoginRefused;
        case Cloud::TooLarge:
            return SavingHelper::Failure::TooLarge;
        case Cloud::Unreachable:
        case Cloud::Other:
            break;
    }
    return answer.maybeWritten ? SavingHelper::Failure::MaybeSaved : SavingHelper::Failure::Failed;
}
}  // namespace

void SavingHelper::OnEnable() {
    _available = NativeServices::GameServices().IsAvailable();
}

void SavingHelper::OnDisable() {
    Unsubscribe();
    // The answer it waited for can no longer arrive; a later request must not be dropped for it.
    _inAction = false;
    // Both handlers are dropped without a call, so an operation cut short by disabling reports
    // nothing to its caller.
    _completeHandler = nullptr;
    _askGoingBack = nullptr;
}

ServicesHelper* SavingHelper::Services() const {
    if (auto* beside = GetComponent<ServicesHelper>()) {
        return beside;
    }
    return engine::Engine::Exists() ? engine::Engine::Current().FindObjectOfType<ServicesHelper>()
                                    : nullptr;
}

void SavingHelper::Subscribe(void (SavingHelper::*handler)(bool)) {
    // At most one listener exists at a time. Overwriting a live id would leave a listener that can
    // no longer be removed, and it holds a plain `this`, which is also why OnDisable must
    // unsubscribe.
    Unsubscribe();
    _listenerId = NativeServices::Cloud().AddDidSynchronizeListener(
        [this, handler](bool success) { (this->*handler)(success); });
}

void SavingHelper::Unsubscribe() {
    if (_listenerId != 0) {
        NativeServices::Cloud().RemoveDidSynchronizeListener(_listenerId);
        _listenerId = 0;
    }
}

void SavingHelper::Complete(Failure failure) {
    // Set before the handler runs, because the handler is where LastFailure() is read.
    _lastFailure = failure;
    // Cleared before the call: the handler may start the next operation.
    const OperationCompletedHandler handler = std::exchange(_completeHandler, nullptr);
    Call(handler, failure == Failure::None);
}

bool SavingHelper::Begin(const std::function<void(SavingHelper&)>& startAgain,
                         OperationCompletedHandler& completedHandler,
                         void (SavingHelper::*onSynchronized)(bool)) {
    if (!_initialized) {
        // Initialisation and sign-in first; the operation then starts again from the top.
        engine::Handle<SavingHelper> self(this);
        // The callback copies what it needs, since sign-in may answer after Begin and its caller
        // have returned. It holds a handle to the component: if that is gone by then, the
        // operation does not start and the handler still hears false.
        InitializeServices([self, startAgain, completedHandler](bool success) {
            SavingHelper* helper = self.Get();
            if (success && helper) {
                startAgain(*helper);
            } else {
                if (helper) {
                    helper->_lastFailure = Failure::Failed;
                }
                Call(completedHandler, false);
            }
        });
        return false;
    }
    if (_inAction) {
        return false;
    }
    _inAction = true;
    _completeHandler = std::move(completedHandler);
    Subscribe(onSynchronized);
    return true;
}

void SavingHelper::SaveGame(OperationCompletedHandler completedHandler) {
    engine::Debug::Log("[SavingHelper] SaveGame : start");
    const auto again = [completedHandler](SavingHelper& helper) {
        helper.SaveGame(completedHandler);
    };
    if (!Begin(again, completedHandler, &SavingHelper::OnGameSaved)) {
        return;
    }
    std::string snapshot;
    try {
        snapshot = Progress::Export();
    } catch (const std::exception& e) {
        // A tampered value stops the export; the save fails instead of waiting for good.
        engine::Debug::Log(std::string("[SavingHelper] SaveGame : no snapshot: ") + e.what());
        _inAction = false;
        Unsubscribe();
        Complete(Failure::Failed);
        return;
    }
    Send(snapshot);
}

void SavingHelper::SaveGame(std::string snapshot, OperationCompletedHandler completedHandler) {
    engine::Debug::Log("[SavingHelper] SaveGame : start");
    // The snapshot is copied into the restart, so the text sent after a sign-in is the one the
    // caller passed. The overload above exports again on its restart instead.
    const auto again = [snapshot, completedHandler](SavingHelper& helper) {
        helper.SaveGame(snapshot, completedHandler);
    };
    if (Begin(again, completedHandler, &SavingHelper::OnGameSaved)) {
        Send(snapshot);
    }
}

void SavingHelper::Send(const std::string& snapshot) {
    engine::Debug::Log("[SavingHelper] SaveGame : " + snapshot);
    CloudKeyValueStore& cloud = NativeServices::Cloud();
    // The value must be set before the synchronise that is to carry it. The result comes later,
    // through OnGameSaved.
    cloud.SetString(DataKey, snapshot);
    cloud.Synchronize();
}

void SavingHelper::OnGameSaved(bool success) {
    engine::Debug::Log(std::string("[SavingHelper] OnGameSaved : ") + TrueFalse(success));
    _inAction = false;
    Unsubscribe();
    Complete(success ? Failure::None : FailureOf(NativeServices::Cloud().LastAnswer()));
}

void SavingHelper::LoadGame(OperationCompletedHandler completedHandler,
                            GoingBackHandler askGoingBack) {
    engine::Debug::Log("[SavingHelper] LoadGame : ");
    const auto again = [completedHandler, askGoingBack](SavingHelper& helper) {
        helper.LoadGame(completedHandler, askGoingBack);
    };
    if (!Begin(again, completedHandler, &SavingHelper::OnGameLoaded)) {
        return;
    }
    // Stored only once Begin has accepted the request; a dropped one must not replace the question
    // handler of the load under way.
    _askGoingBack = std::move(askGoingBack);
    NativeServices::Cloud().Synchronize();
}

void SavingHelper::OnGameLoaded(bool success) {
    engine::Debug::Log(std::string("[SavingHelper] OnGameLoaded : ") + TrueFalse(success));
    _inAction = false;
    Unsubscribe();
    // Taken out of the member before the early returns, so that none of them leaves it behind for
    // a later load.
    const GoingBackHandler askGoingBack = std::exchange(_askGoingBack, nullptr);

    // What an earlier synchronise read back is no answer to this one.
    if (!success) {
        Complete(FailureOf(NativeServices::Cloud().LastAnswer()));
        return;
    }
    const auto text = NativeServices::Cloud().GetString(DataKey);
    if (!text || text->empty()) {
        Complete(Failure::NoSave);
        return;
    }
    // Tested before the text is logged or parsed, so an oversized one reaches neither. A text of
    // exactly MaxSnapshotBytes passes.
    if (text->size() > Progress::MaxSnapshotBytes) {
        engine::Debug::Log("[SavingHelper] OnGameLoaded : refused: the cloud text has " +
                           std::to_string(text->size()) + " bytes, more than a snapshot");
        Complete(Failure::TooLarge);
        return;
    }
    engine::Debug::Log("[SavingHelper] OnGameLoaded : " + *text);
    std::optional<int> cloudQuestion;
    try {
        cloudQuestion = Progress::SnapshotQuestionIndex(*text);
    } catch (const std::exception& e) {
        engine::Debug::Log(std::string("[SavingHelper] OnGameLoaded : not loaded: ") + e.what());
        Complete(Failure::Failed);
        return;
    }
    const int deviceQuestion = Progress::QuestionIndex();
    // Indexes count from 0. Cloud 14 and device 14 installs without asking; cloud 11 and device 14
    // goes on to the question, which shows them as 12 and 15. A snapshot without an index goes
    // straight to Install, where Import accepts or rejects it.
    if (!cloudQuestion || *cloudQuestion >= deviceQuestion) {
        Install(*text, std::exchange(_completeHandler, nullptr));
        return;
    }
    // Going back takes the player's newer progress: only when asked.
    const std::string where = "the cloud save is at question " +
                              std::to_string(*cloudQuestion + 1) + ", this device at " +
                              std::to_string(deviceQuestion + 1);
    if (!askGoingBack) {
        engine::Debug::Log("[SavingHelper] OnGameLoaded : not loaded: " + where);
        Complete(Failure::Declined);
        return;
    }
    engine::Debug::Log("[SavingHelper] OnGameLoaded : " + where + ": asking");
    // The operation slot is already free, so another save or load may start while the player
    // decides. The text and the handler therefore travel with the answer instead of staying in
    // members that the next operation would overwrite. If the component is gone when the answer
    // comes, nothing is loaded and the handler is not called.
    askGoingBack(*cloudQuestion + 1, deviceQuestion + 1,
                 [self = engine::Handle<SavingHelper>(this), text = *text,
                  handler = std::exchange(_completeHandler, nullptr)](bool load) {
                     SavingHelper* helper = self.Get();
                     if (!helper) {
                         return;
                     }
                     if (load) {
                         helper->Install(text, handler);
                         return;
                     }
                     engine::Debug::Log("[SavingHelper] OnGameLoaded : not loaded: declined");
                     helper->_lastFailure = Failure::Declined;
                     Call(handler, false);
                 });
}

// Takes the handler as an argument because OnGameLoaded has already emptied the member, and so
// sets the failure itself instead of going through Complete. Import reports a rejected text by
// throwing, which becomes Failed here.
void SavingHelper::Install(const std::string& text,
                           const OperationCompletedHandler& completedHandler) {
    // All or nothing: a text that fails its checks, or a store that cannot take it, leaves the
    // device's progress as it was and fails the load.
    _lastFailure = Failure::None;
    try {
        Progress::Import(text);
    } catch (const std::exception& e) {
        engine::Debug::Log(std::string("[SavingHelper] OnGameLoaded : not loaded: ") + e.what());
        _lastFailure = Failure::Failed;
    }
    Call(completedHandler, _lastFailure == Failure::None);
}

void SavingHelper::InitializeServices(OperationCompletedHandler completedHandler) {
    if (!_available) {
        Call(completedHandler, false);
        return;
    }
    IGameServices& gameServices = NativeServices::GameServices();
    if (gameServices.IsSignedIn()) {
        NativeServices::Cloud().Initialize(gameServices.LocalPlayerId());
        NativeServices::Cloud().WatchKey(DataKey);
        // Must be set before the handler is called: the handler may be Begin's restart, which
        // would find the flag still false and initialise again without end.
        _initialized = true;
        Call(completedHandler, true);
        return;
    }
    ServicesHelper* services = Services();
    if (!services) {
        engine::Debug::Log("[SavingHelper] InitializeServices : no ServicesHelper to sign in with");
        Call(completedHandler, false);
        return;
    }
    engine::Handle<SavingHelper> self(this);
    services->SignInServices([self, completedHandler](bool success) {
        if (SavingHelper* helper = self.Get(); success && helper) {
            NativeServices::Cloud().Initialize(NativeServices::GameServices().LocalPlayerId());
            NativeServices::Cloud().WatchKey(DataKey);
            helper->_initialized = true;
        }
        // The sign-in result is passed on even when the component is gone; the callback from Begin
        // checks its own handle before it starts anything.
        Call(completedHandler, success);
    });
}
