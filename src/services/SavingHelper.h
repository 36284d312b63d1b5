#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"

class ServicesHelper;

// Cloud save of the progress snapshot under the cloud store's key "data", and its load. Signs
// the player in first when needed. One save or load at a time: a request made while another
// waits for the store is dropped without a call of its handler. A handler slot may be empty.
class SavingHelper : public engine::Component {
public:
    using OperationCompletedHandler = std::function<void(bool success)>;
    // Asked when the cloud save is behind this device, with the question each is at (counted
    // from 1); `answer(true)` loads it, `answer(false)` leaves everything as it is.
    using GoingBackHandler = std::function<void(int cloudQuestion, int deviceQuestion,
                                                std::function<void(bool load)> answer)>;

    static constexpr const char* DataKey = "data";

    // Why the last operation that called its handler failed, as far as the game can tell, so
    // that the caller can say what happened.
    enum class Failure {
        None,          // it succeeded
        Failed,        // anything else: nothing was saved, or nothing loaded
        TimedOut,      // the cloud did not answer in time; a save may have reached it anyway
        MaybeSaved,    // the save was sent but its answer was lost: it may have reached the cloud
        LoginRefused,  // the cloud refused the password
        TooLarge,      // the cloud holds more than any snapshot; nothing was loaded
        NoSave,        // the cloud holds no snapshot yet; nothing was loaded
        Declined,      // the cloud save is behind this device and was not to be loaded
    };

    // Success once the store holds the snapshot, taken when the store is ready.
    void SaveGame(OperationCompletedHandler completedHandler);
    // The same with the snapshot the caller has taken already (and logged): one per save.
    void SaveGame(std::string snapshot, OperationCompletedHandler completedHandler);
    // Success once the cloud snapshot has replaced the protected values, in the registry and in
    // the preference store, and the views have been told ("DataUpdated"). A store that fails,
    // holds nothing, or holds a text that is not a snapshot or fails its checks fails the load,
    // and nothing on the device changes. A save behind this device's progress is loaded only
    // if `askGoingBack` says so; without one, it is not loaded (Failure::Declined).
    void LoadGame(OperationCompletedHandler completedHandler, GoingBackHandler askGoingBack = {});
    // Of the last save or load that called its handler; read it in the handler.
    Failure LastFailure() const { return _lastFailure; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void InitializeServices(OperationCompletedHandler completedHandler);
    // The common start of an operation: after initialising first (then `startAgain` runs),
    // or while another operation is under way, false; else it takes the handler, listens with
    // `onSynchronized` and returns true.
    bool Begin(const std::function<void(SavingHelper&)>& startAgain,
               OperationCompletedHandler& completedHandler,
               void (SavingHelper::*onSynchronized)(bool));
    // Sets the snapshot under DataKey and synchronises.
    void Send(const std::string& snapshot);
    void OnGameSaved(bool success);
    void OnGameLoaded(bool success);
    // The cloud store's notification answers one operation: these subscribe to it.
    void Subscribe(void (SavingHelper::*handler)(bool));
    void Unsubscribe();
    void Complete(Failure failure);
    // Installs a snapshot text that passed its checks and answers the load.
    void Install(const std::string& text, const OperationCompletedHandler& completedHandler);
    // The hub's sign-in service: the one beside this component, else the one in the scenes.
    ServicesHelper* Services() const;

    OperationCompletedHandler _completeHandler;
    GoingBackHandler _askGoingBack;
    bool _available = false;
    bool _initialized = false;
    bool _inAction = false;
    int _listenerId = 0;  // of OnGameSaved or OnGameLoaded; 0 when neither listens
    Failure _lastFailure = Failure::None;
};
