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

// How each kind of protected value sits in the store: its value's kind, the default text the
// registry gives it, and its value read and written under N_v.
template <class Value>
struct StoredKind;

template <>
struct StoredKind<PrefHashedInt> {
    static constexpr auto Kind = engine::PreferenceStore::Kind::Int;
    static constexpr const char* KindName = "32-bit integer";
    static constexpr const char* Default = "0";
    static std::int32_t Read(const engine::PreferenceStore& store, const std::string& key) {
        return store.GetInt(key, 0);
    }
    static void Write(engine::PreferenceStore& store, const std::string& key, std::int32_t value) {
        store.SetInt(key, value);
    }
};

template <>
struct StoredKind<PrefHashedString> {
    static constexpr auto Kind = engine::PreferenceStore::Kind::Text;
    static constexpr const char* KindName = "text";
    static constexpr const char* Default = "";
    static std::string Read(const engine::PreferenceStore& store, const std::string& key) {
        return store.GetString(key, "");
    }
    static void Write(engine::PreferenceStore& store, const std::string& key,
                      const std::string& value) {
        store.SetString(key, value);
    }
};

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

template <class Value>
std::shared_ptr<Value> MakeValue(typename Value::ValueType value, std::string hash,
                                 std::string prefName,
                                 typename Value::ValueChangedHandler onChanged) {
    return std::make_shared<Value>(std::move(value), std::move(hash), StoredKind<Value>::Default,
                                   std::move(prefName), std::move(onChanged),
                                   LogFailedCheck<Value>(FromStore()));
}

// The pair is not checked here: a bad one fails on its first read. A value of the wrong kind
// cannot have been written by the game: it is tampering, as a bad hash is, and is rejected on
// its first read rather than read silently as the default.
template <class Value>
std::shared_ptr<Value> LoadFromStore(const std::string& prefName, const char* operation,
                                     typename Value::ValueChangedHandler onChanged) {
    using Kind = StoredKind<Value>;
    const auto& store = engine::Prefs::Store();
    const std::string valueKey = prefName + PrefHashedValContainer::ValueSuffix;
    auto loaded =
        MakeValue<Value>(Kind::Read(store, valueKey),
                         store.GetString(prefName + PrefHashedValContainer::HashSuffix, ""),
                         prefName, std::move(onChanged));
    const auto kind = store.KindOf(valueKey);
    if (kind != engine::PreferenceStore::Kind::Absent && kind != Kind::Kind) {
        engine::Debug::Log(std::string("[PrefHashedValContainer] ") + operation + " : '" +
                           valueKey + "' in " + FromStore() + " holds no " + Kind::KindName +
                           ": treated as tampered");
        loaded->Reject();
    }
    return loaded;
}

// A value and its hash go to the store in one batch: a store holding the new value beside the
// old hash would reject the value on the next start and reset it to 0.
template <class Value>
void SaveToStore(Value& value) {
    auto& store = engine::Prefs::Store();
    engine::PreferenceStore::Batch batch(store);
    StoredKind<Value>::Write(store, value.PrefName() + PrefHashedValContainer::ValueSuffix,
                             value.Value());
    store.Save();
    store.SetString(value.PrefName() + PrefHashedValContainer::HashSuffix, value.Hash());
    store.Save();
    batch.Commit();
}

// A snapshot's pairs, value and hash as they stand, into the store.
template <class Value, class Element>
void WritePairs(engine::PreferenceStore& store, const std::vector<Element>& elements) {
    for (const auto& element : elements) {
        StoredKind<Value>::Write(store, element.prefName + PrefHashedValContainer::ValueSuffix,
                                 element.value);
        store.SetString(element.prefName + PrefHashedValContainer::HashSuffix, element.hash);
    }
}

// A snapshot's pairs into the registry: an object already held takes its pair in place.
template <class Value, class Element>
void TakePairs(std::map<std::string, std::shared_ptr<Value>>& held,
               const std::vector<Element>& elements,
               typename Value::ValueChangedHandler onChanged) {
    for (const auto& element : elements) {
        if (const auto it = held.find(element.prefName); it != held.end()) {
            it->second->TakeStoredPair(element.value, element.hash);
        } else {
            held.emplace(element.prefName, MakeValue<Value>(element.value, element.hash,
                                                            element.prefName, onChanged));
        }
    }
}

template <class Value>
std::shared_ptr<Value> Find(std::map<std::string, std::shared_ptr<Value>>& held,
                            const std::string& prefName) {
    const auto it = held.find(prefName);
    return it != held.end() ? it->second : nullptr;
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
    auto held = Find(PrefHashedInts(), prefName);
    return held ? held : LoadInt(prefName);
}

std::shared_ptr<PrefHashedString> PrefHashedValContainer::GetString(const std::string& prefName) {
    auto held = Find(PrefHashedStrings(), prefName);
    return held ? held : LoadString(prefName);
}

std::shared_ptr<PrefHashedInt> PrefHashedValContainer::LoadInt(const std::string& prefName) {
    return PrefHashedInts()[prefName] = LoadFromStore<PrefHashedInt>(prefName, "LoadInt", &SaveInt);
}

std::shared_ptr<PrefHashedString> PrefHashedValContainer::LoadString(const std::string& prefName) {
    return PrefHashedStrings()[prefName] =
               LoadFromStore<PrefHashedString>(prefName, "LoadString", &SaveString);
}

void PrefHashedValContainer::SaveInt(PrefHashedInt& prefHashedInt) {
    SaveToStore(prefHashedInt);
}

void PrefHashedValContainer::SaveString(PrefHashedString& prefHashedString) {
    SaveToStore(prefHashedString);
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
    WritePairs<PrefHashedInt>(store, snapshot.hashedInts);
    WritePairs<PrefHashedString>(store, snapshot.hashedStrings);
    store.Save();
    batch.Commit();

    // Nothing below throws but allocation.
    TakePairs(PrefHashedInts(), snapshot.hashedInts, &SaveInt);
    TakePairs(PrefHashedStrings(), snapshot.hashedStrings, &SaveString);
}
