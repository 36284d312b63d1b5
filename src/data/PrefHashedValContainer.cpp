#include "data/PrefHashedValContainer.h"

#include <utility>

#include "data/HashedJsonWrappersContainer.h"
#include "data/PrefsTransaction.h"
#include "data/ProtectedNames.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"

namespace {
// One run's objects: a new context starts with none, so every value is read from its store.
struct Registry {
    std::map<std::string, std::shared_ptr<PrefHashedInt>> ints;
    std::map<std::string, std::shared_ptr<PrefHashedString>> strings;
};

std::string FromStore() {
    return "preference store '" + engine::Prefs::Store().Location() + "'";
}

// The error of a failed check names neither the value nor where it came from: this line does.
template <class Value>
auto LogFailedCheck(std::string origin) {
    return [origin = std::move(origin)](const Value& value) {
        engine::Debug::Log("[PrefHashedValContainer] Check : '" + value.PrefName() + "' from " +
                           origin +
                           ": Hash value corrupted. It reads as its default until it "
                           "is next written");
    };
}

// A value of the wrong kind cannot have been written by the game: it is tampering, as a bad
// hash is, and is rejected on its first read rather than read silently as the default.
bool IsMalformed(const engine::PreferenceStore& store, const std::string& key,
                 engine::PreferenceStore::Kind expected, const char* operation) {
    const auto kind = store.KindOf(key);
    if (kind == engine::PreferenceStore::Kind::Absent || kind == expected) {
        return false;
    }
    engine::Debug::Log(
        std::string("[PrefHashedValContainer] ") + operation + " : '" + key + "' in " +
        FromStore() + " holds no " +
        (expected == engine::PreferenceStore::Kind::Int ? "32-bit integer" : "text") +
        ": treated as tampered");
    return true;
}
}  // namespace

std::map<std::string, std::shared_ptr<PrefHashedInt>>& PrefHashedValContainer::PrefHashedInts() {
    return engine::ContextState<Registry>().ints;
}

std::map<std::string, std::shared_ptr<PrefHashedString>>&
PrefHashedValContainer::PrefHashedStrings() {
    return engine::ContextState<Registry>().strings;
}

std::shared_ptr<PrefHashedInt> PrefHashedValContainer::GetInt(const std::string& prefName) {
    auto& ints = PrefHashedInts();
    if (const auto it = ints.find(prefName); it != ints.end()) {
        return it->second;
    }
    return LoadInt(prefName);
}

std::shared_ptr<PrefHashedString> PrefHashedValContainer::GetString(const std::string& prefName) {
    auto& strings = PrefHashedStrings();
    if (const auto it = strings.find(prefName); it != strings.end()) {
        return it->second;
    }
    return LoadString(prefName);
}

std::shared_ptr<PrefHashedInt> PrefHashedValContainer::LoadInt(const std::string& prefName) {
    const auto& store = engine::Prefs::Store();
    const std::string valueKey = prefName + ValueSuffix;
    // The pair is not checked here: a bad one fails on its first read.
    auto loaded = std::make_shared<PrefHashedInt>(
        store.GetInt(valueKey, 0), store.GetString(prefName + HashSuffix, ""), "0", prefName,
        &SaveInt, LogFailedCheck<PrefHashedInt>(FromStore()));
    if (IsMalformed(store, valueKey, engine::PreferenceStore::Kind::Int, "LoadInt")) {
        loaded->Reject();
    }
    PrefHashedInts()[prefName] = loaded;
    return loaded;
}

std::shared_ptr<PrefHashedString> PrefHashedValContainer::LoadString(const std::string& prefName) {
    const auto& store = engine::Prefs::Store();
    const std::string valueKey = prefName + ValueSuffix;
    auto loaded = std::make_shared<PrefHashedString>(
        store.GetString(valueKey, ""), store.GetString(prefName + HashSuffix, ""), "", prefName,
        &SaveString, LogFailedCheck<PrefHashedString>(FromStore()));
    if (IsMalformed(store, valueKey, engine::PreferenceStore::Kind::Text, "LoadString")) {
        loaded->Reject();
    }
    PrefHashedStrings()[prefName] = loaded;
    return loaded;
}

// A value and its hash go to the store in one batch: a store holding the new value beside the
// old hash would reject the value on the next start and reset it to 0.
void PrefHashedValContainer::SaveInt(PrefHashedInt& prefHashedInt) {
    auto& store = engine::Prefs::Store();
    engine::PreferenceStore::Batch batch(store);
    store.SetInt(prefHashedInt.PrefName() + ValueSuffix, prefHashedInt.Value());
    store.Save();
    store.SetString(prefHashedInt.PrefName() + HashSuffix, prefHashedInt.Hash());
    store.Save();
    batch.Commit();
}

void PrefHashedValContainer::SaveString(PrefHashedString& prefHashedString) {
    auto& store = engine::Prefs::Store();
    engine::PreferenceStore::Batch batch(store);
    store.SetString(prefHashedString.PrefName() + ValueSuffix, prefHashedString.Value());
    store.Save();
    store.SetString(prefHashedString.PrefName() + HashSuffix, prefHashedString.Hash());
    store.Save();
    batch.Commit();
}

// One transaction: a reset cut short (a kill, a full disk) must not leave the progress back at
// the start beside the coins of the game it ended, nor the other way round.
void PrefHashedValContainer::Reset() {
    std::vector<std::string> names;
    for (const auto hintType : ProtectedNames::HintTypes) {
        names.push_back(ProtectedNames::ActiveHints(hintType));
    }
    names.emplace_back(ProtectedNames::LastQuestion);
    names.emplace_back(ProtectedNames::Money);
    PrefsTransaction transaction(names);
    for (const auto& name : names) {
        GetInt(name)->SetValue(0);
    }
    transaction.Commit();
}

std::vector<std::string> PrefHashedValContainer::SnapshotIntNames() {
    std::vector<std::string> names;
    for (const auto hintType : ProtectedNames::HintTypes) {
        names.push_back(ProtectedNames::AllHints(hintType));
        names.push_back(ProtectedNames::ActiveHints(hintType));
    }
    names.emplace_back(ProtectedNames::LastQuestion);
    names.emplace_back(ProtectedNames::Money);
    return names;
}

std::string PrefHashedValContainer::ToJsonString() {
    HashedJsonWrappersContainer snapshot;
    for (const auto& name : SnapshotIntNames()) {
        const auto value = GetInt(name);
        snapshot.hashedInts.push_back({name, value->Value(), value->Hash()});
    }
    return snapshot.ToJson();
}

void PrefHashedValContainer::FromJsonString(std::string_view jsonString) {
    const auto snapshot = HashedJsonWrappersContainer::FromJson(jsonString);

    // The store first: an import that only reached the registry would be gone after a restart,
    // although the load said it succeeded.
    auto& store = engine::Prefs::Store();
    engine::PreferenceStore::Batch batch(store);
    for (const auto& element : snapshot.hashedInts) {
        store.SetInt(element.prefName + ValueSuffix, element.value);
        store.SetString(element.prefName + HashSuffix, element.hash);
    }
    for (const auto& element : snapshot.hashedStrings) {
        store.SetString(element.prefName + ValueSuffix, element.value);
        store.SetString(element.prefName + HashSuffix, element.hash);
    }
    store.Save();
    batch.Commit();

    // Nothing below throws but allocation.
    auto& ints = PrefHashedInts();
    for (const auto& element : snapshot.hashedInts) {
        if (const auto it = ints.find(element.prefName); it != ints.end()) {
            it->second->TakeStoredPair(element.value, element.hash);
        } else {
            ints.emplace(element.prefName,
                         std::make_shared<PrefHashedInt>(
                             element.value, element.hash, "0", element.prefName, &SaveInt,
                             LogFailedCheck<PrefHashedInt>(FromStore())));
        }
    }
    auto& strings = PrefHashedStrings();
    for (const auto& element : snapshot.hashedStrings) {
        if (const auto it = strings.find(element.prefName); it != strings.end()) {
            it->second->TakeStoredPair(element.value, element.hash);
        } else {
            strings.emplace(element.prefName,
                            std::make_shared<PrefHashedString>(
                                element.value, element.hash, "", element.prefName, &SaveString,
                                LogFailedCheck<PrefHashedString>(FromStore())));
        }
    }
}
