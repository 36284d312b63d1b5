#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/HintType.h"

class IGame;
class PrefHashedInt;

// The one owner of the player's protected progress: the question reached, the coins and the
// hint counters. Every change of them is one of the operations below, each one store
// transaction (all of it reaches the store, or none of it and the values in memory are as
// before) followed by one change notification, which app/ carries to the views as the
// "DataUpdated" broadcast. The model's classes keep their operations (ThemeGame moves the
// progress on, MoneyHelper adds coins); only this class puts them together and names the
// protected values they write. Main thread only.
class Progress {
public:
    // The balance before and after an outcome, as the result dialogs show it.
    struct Coins {
        int prevMoney = 0;
        int updatedMoney = 0;
    };

    // A snapshot of the game is well under 1 KiB; a text larger than this is not one.
    static constexpr std::size_t MaxSnapshotBytes = 64 * 1024;

    // The plain time stamp a skip writes beside the progress (the skip's one-hour lock).
    static constexpr const char* SkipTimePref = "question_skip_time";

    // A right or near answer: the question is done and `reward` coins are added (a near answer
    // earns none, and then the coins are not written).
    static Coins Solve(IGame& game, int reward);
    // A wrong answer's charge; the balance stops at 0.
    static Coins Charge(int coins);
    // The question skipped by video after a wrong answer, with the time of the skip.
    static void Skip(IGame& game);
    // A hint in place, paid for with `price` coins.
    static void HintUsed(IGame& game, HintType hintType, int price);
    // The coins of a fresh start: given when the balance is 0 at question 1. True when given.
    static bool GiveStartingMoney(IGame& game, int coins);
    // The three active hint counters, the progress and the coins back to 0 (after the player
    // confirmed).
    static void Reset();

    // A snapshot text that cannot be installed: not a snapshot, or a pair that fails its hash
    // check or holds a value the game could not have written (see Import).
    class BadSnapshot : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // The save snapshot of every protected value. A value that fails its check (or its range)
    // and was not read before throws "Hash value corrupted." here, so a save does not silently
    // put the default in place of the player's last good save.
    static std::string Export();
    // The question a snapshot text is at (the index of its current question), checked as
    // Import checks it; none when it does not carry the progress. Throws BadSnapshot.
    static std::optional<int> SnapshotQuestionIndex(std::string_view snapshotText);
    // Installs a snapshot text, all or nothing. It is installed only when every pair passes its
    // hash check and every value is in range: the progress within the catalogue, the coins and
    // hint counters not below 0, a hint in play at most once. Otherwise it throws BadSnapshot;
    // a failed store write throws the store's error; neither changes anything.
    static void Import(std::string_view snapshotText);

    // The index of the current question, from 0 (the questions solved), through its check.
    static int QuestionIndex();
    // The progress and the coins, as the model's classes read and write them. The first time
    // in a run a value is handed out it is checked: one that fails its hash check or lies out
    // of range is logged with its key and store and reads as its default, so play (a scene's
    // start) goes on with the reset value.
    static std::shared_ptr<PrefHashedInt> LastQuestion();
    static std::shared_ptr<PrefHashedInt> Money();

    // Called after every operation above; the id removes the listener. For this run (engine
    // context) only.
    using ChangedHandler = std::function<void()>;
    static int AddChangedListener(ChangedHandler handler);
    static void RemoveChangedListener(int id);

private:
    static void Changed();
};
