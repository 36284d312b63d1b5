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
    };

    // Success once the store holds the snapshot, taken when the store is ready.
    void SaveGame(OperationCompletedHandler completedHandler);
    // The same with the snapshot the caller has taken already (and logged): one per save.
    void SaveGame(std::string snapshot, OperationCompletedHandler completedHandler);
    // Success once the cloud snapshot has replaced the protected values, in the registry and in
    // the preference store, and the views have been told ("DataUpdated"). A store that fails,
    // holds nothing or holds a text that is not a snapshot fails the load, and nothing on the
    // device changes.
    void LoadGame(OperationCompletedHandler completedHandler);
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
    // The hub's sign-in service: the one beside this component, else the one in the scenes.
    ServicesHelper* Services() const;

    OperationCompletedHandler _completeHandler;
    bool _available = false;
    bool _initialized = false;
    bool _inAction = false;
    int _listenerId = 0;  // of OnGameSaved or OnGameLoaded; 0 when neither listens
    Failure _lastFailure = Failure::None;
};
