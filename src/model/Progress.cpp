#include "model/Progress.h"

#include <limits>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "data/HashedJsonWrappersContainer.h"
#include "data/PrefHashedInt.h"
#include "data/PrefHashedString.h"
#include "data/PrefHashedValContainer.h"
#include "data/PrefsTransaction.h"
#include "data/SnapshotFormatError.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Time.h"
#include "model/Constants.h"
#include "model/HintType.h"
#include "model/IGame.h"
#include "model/MoneyHelper.h"
#include "model/OfferLock.h"
#include "model/QuestionsContainer.h"
#include "model/StaticHintTypeData.h"

static_assert(Progress::MaxSnapshotBytes == HashedJsonWrappersContainer::MaxTextBytes);

namespace {
struct Listeners {
    std::map<int, Progress::ChangedHandler> handlers;
    int nextId = 1;
};

Listeners& ChangedListeners() {
    return engine::ContextState<Listeners>();
}

const std::vector<std::string>& SolveValues() {
    static const std::vector<std::string> names{Constants::PrefLastQuestion,
                                                MoneyHelper::PrefMoney};
    return names;
}

const std::vector<std::string>& CoinValues() {
    static const std::vector<std::string> names{MoneyHelper::PrefMoney};
    return names;
}

const std::vector<std::string>& QuestionValues() {
    static const std::vector<std::string> names{Constants::PrefLastQuestion};
    return names;
}

struct Range {
    std::int32_t min = 0;
    std::int32_t max = std::numeric_limits<std::int32_t>::max();
};

// What a protected value can hold: the progress lies within the catalogue (its size when every
// question is done), the coins are not negative and stop at the largest 32-bit value, a hint
// counter counts (not below 0), and a hint is in play at most once a question. A name the game
// does not use keeps to nothing.
std::optional<Range> RangeOf(const std::string& name) {
    if (name == Constants::PrefLastQuestion) {
        try {
            return Range{0, static_cast<std::int32_t>(QuestionsContainer::GetQuestions()->size())};
        } catch (const std::exception&) {
            return Range{};  // no catalogue, no play: the progress is only held to be a count
        }
    }
    if (name == MoneyHelper::PrefMoney) {
        return Range{};
    }
    for (const HintType hintType : AllHintTypes) {
        if (name == StaticHintTypeData::GetAllPrefName(hintType)) {
            return Range{};
        }
        if (name == StaticHintTypeData::GetActivePrefName(hintType)) {
            return Range{0, 1};
        }
    }
    return std::nullopt;
}

std::string Describe(const Range& range) {
    return std::to_string(range.min) + " to " + std::to_string(range.max);
}

// The names whose stored value this run has held against its range.
struct RangeChecked {
    std::set<std::string> names;
};

// The registry's object for `name`. The first time in a run, a value outside its range is
// rejected as a bad hash would be: no edit of the store, with or without the hash, brings
// the game a value it could not have written itself.
std::shared_ptr<PrefHashedInt> InRange(const std::string& name) {
    auto value = PrefHashedValContainer::GetInt(name);
    if (!engine::ContextState<RangeChecked>().names.insert(name).second || !value->IsValid()) {
        return value;
    }
    if (const auto range = RangeOf(name);
        range && (value->HeldValue() < range->min || value->HeldValue() > range->max)) {
        engine::Debug::Log("[Progress] Check : '" + name + "' in preference store '" +
                           engine::Prefs::Store().Location() + "' holds " +
                           std::to_string(value->HeldValue()) + ", outside " + Describe(*range) +
                           ": treated as tampered");
        value->Reject();
    }
    return value;
}

// For play: a value that fails its check is read once here, so that it is logged (by the
// registry, with its key and store) and reset before anyone plays on it, and the read that
// fails is not a scene's start.
std::shared_ptr<PrefHashedInt> ForPlay(const std::string& name) {
    auto value = InRange(name);
    if (!value->IsValid()) {
        try {
            value->Value();
        } catch (const std::runtime_error&) {
            // Logged and reset: it reads as its default from now on.
        }
    }
    return value;
}

// Every pair of a snapshot passes its hash check and keeps to its range, or the snapshot is
// refused whole.
HashedJsonWrappersContainer CheckedSnapshot(std::string_view text) {
    HashedJsonWrappersContainer snapshot;
    try {
        snapshot = HashedJsonWrappersContainer::FromJson(text);
    } catch (const SnapshotFormatError& e) {
        throw Progress::BadSnapshot(e.what());
    }
    for (const auto& element : snapshot.hashedInts) {
        if (!PrefHashedInt(element.value, element.hash, "0", element.prefName, {}).IsValid()) {
            throw Progress::BadSnapshot("'" + element.prefName + "' fails its hash check");
        }
        if (const auto range = RangeOf(element.prefName);
            range && (element.value < range->min || element.value > range->max)) {
            throw Progress::BadSnapshot("'" + element.prefName + "' holds " +
                                        std::to_string(element.value) + ", outside " +
                                        Describe(*range));
        }
    }
    for (const auto& element : snapshot.hashedStrings) {
        if (!PrefHashedString(element.value, element.hash, "", element.prefName, {}).IsValid()) {
            throw Progress::BadSnapshot("'" + element.prefName + "' fails its hash check");
        }
    }
    return snapshot;
}
}  // namespace

std::shared_ptr<PrefHashedInt> Progress::LastQuestion() {
    return ForPlay(Constants::PrefLastQuestion);
}

std::shared_ptr<PrefHashedInt> Progress::Money() {
    return ForPlay(MoneyHelper::PrefMoney);
}

int Progress::QuestionIndex() {
    return LastQuestion()->Value();
}

Progress::Coins Progress::Solve(IGame& game, int reward) {
    Coins coins;
    {
        // The progress and its coins reach the store together or not at all.
        PrefsTransaction writes(SolveValues());
        game.OnCurrentQuestionCompleted();
        coins.prevMoney = MoneyHelper::GetMoney();
        coins.updatedMoney = reward != 0 ? MoneyHelper::AddMoney(reward) : coins.prevMoney;
        writes.Commit();
    }
    Changed();
    return coins;
}

Progress::Coins Progress::Charge(int coins) {
    Coins result;
    {
        PrefsTransaction writes(CoinValues());
        result.prevMoney = MoneyHelper::GetMoney();
        result.updatedMoney = MoneyHelper::AddMoney(-coins);
        writes.Commit();
    }
    Changed();
    return result;
}

void Progress::Skip(IGame& game) {
    {
        // The question done and the lock's time reach the store together or not at all.
        PrefsTransaction writes(QuestionValues());
        game.OnCurrentQuestionCompleted();
        OfferLock::Lock(SkipTimePref, engine::Time::UtcNowTicks());
        writes.Commit();
    }
    Changed();
}

void Progress::HintUsed(IGame& game, HintType hintType, int price) {
    {
        PrefsTransaction writes(CoinValues());
        game.OnHintUsed(hintType);
        MoneyHelper::AddMoney(-price);
        writes.Commit();
    }
    Changed();
}

bool Progress::GiveStartingMoney(IGame& game, int coins) {
    if (MoneyHelper::GetMoney() != 0 || game.GetQuestionNumber() != 1) {
        return false;
    }
    {
        PrefsTransaction writes(CoinValues());
        MoneyHelper::AddMoney(coins);
        writes.Commit();
    }
    Changed();
    return true;
}

void Progress::Reset() {
    PrefHashedValContainer::Reset();
    Changed();
}

std::string Progress::Export() {
    for (const auto& name : PrefHashedValContainer::SnapshotIntNames()) {
        InRange(name);
    }
    return PrefHashedValContainer::ToJsonString();
}

std::optional<int> Progress::SnapshotQuestionIndex(std::string_view snapshotText) {
    std::optional<int> index;
    for (const auto& element : CheckedSnapshot(snapshotText).hashedInts) {
        if (element.prefName == Constants::PrefLastQuestion) {
            index = element.value;
        }
    }
    return index;
}

void Progress::Import(std::string_view snapshotText) {
    CheckedSnapshot(snapshotText);
    PrefHashedValContainer::FromJsonString(snapshotText);
    Changed();
}

int Progress::AddChangedListener(ChangedHandler handler) {
    Listeners& listeners = ChangedListeners();
    const int id = listeners.nextId++;
    listeners.handlers.emplace(id, std::move(handler));
    return id;
}

void Progress::RemoveChangedListener(int id) {
    ChangedListeners().handlers.erase(id);
}

void Progress::Changed() {
    // A copy: a listener may add or remove listeners.
    const auto handlers = ChangedListeners().handlers;
    for (const auto& [id, handler] : handlers) {
        if (handler) {
            handler();
        }
    }
}
