#include "model/Progress.h"

#include <map>
#include <utility>
#include <vector>

#include "data/HashedJsonWrappersContainer.h"
#include "data/PrefHashedInt.h"
#include "data/PrefHashedValContainer.h"
#include "data/PrefsTransaction.h"
#include "engine/Context.h"
#include "engine/Time.h"
#include "model/Constants.h"
#include "model/IGame.h"
#include "model/MoneyHelper.h"
#include "model/OfferLock.h"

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
}  // namespace

std::shared_ptr<PrefHashedInt> Progress::LastQuestion() {
    return PrefHashedValContainer::GetInt(Constants::PrefLastQuestion);
}

std::shared_ptr<PrefHashedInt> Progress::Money() {
    return PrefHashedValContainer::GetInt(MoneyHelper::PrefMoney);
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
    return PrefHashedValContainer::ToJsonString();
}

void Progress::Import(std::string_view snapshotText) {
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
