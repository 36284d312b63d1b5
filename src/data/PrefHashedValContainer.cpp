#include "data/PrefHashedValContainer.h"

#include <utility>

#include "data/HashedJsonWrappersContainer.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "model/Constants.h"
#include "model/HintType.h"
#include "model/MoneyHelper.h"
#include "model/StaticHintTypeData.h"

namespace {
constexpr const char* FromSnapshot = "the imported snapshot";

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
    static std::map<std::string, std::shared_ptr<PrefHashedInt>> ints;
    return ints;
}

std::map<std::string, std::shared_ptr<PrefHashedString>>&
PrefHashedValContainer::PrefHashedStrings() {
    static std::map<std::string, std::shared_ptr<PrefHashedString>> strings;
    return strings;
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

void PrefHashedValContainer::Reset() {
    for (const HintType hintType : AllHintTypes) {
        GetInt(StaticHintTypeData::GetActivePrefName(hintType))->SetValue(0);
    }
    GetInt(Constants::PrefLastQuestion)->SetValue(0);
    GetInt(MoneyHelper::PrefMoney)->SetValue(0);
}

std::vector<std::string> PrefHashedValContainer::SnapshotIntNames() {
    std::vector<std::string> names;
    for (const HintType hintType : AllHintTypes) {
        names.push_back(StaticHintTypeData::GetAllPrefName(hintType));
        names.push_back(StaticHintTypeData::GetActivePrefName(hintType));
    }
    names.emplace_back(Constants::PrefLastQuestion);
    names.emplace_back(MoneyHelper::PrefMoney);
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
    // Everything is read and built before the registry changes.
    const auto snapshot = HashedJsonWrappersContainer::FromJson(jsonString);
    std::vector<std::shared_ptr<PrefHashedInt>> ints;
    for (const auto& element : snapshot.hashedInts) {
        ints.push_back(
            std::make_shared<PrefHashedInt>(element.value, element.hash, "0", element.prefName,
                                            &SaveInt, LogFailedCheck<PrefHashedInt>(FromSnapshot)));
    }
    std::vector<std::shared_ptr<PrefHashedString>> strings;
    for (const auto& element : snapshot.hashedStrings) {
        strings.push_back(std::make_shared<PrefHashedString>(
            element.value, element.hash, "", element.prefName, &SaveString,
            LogFailedCheck<PrefHashedString>(FromSnapshot)));
    }
    for (auto& value : ints) {
        PrefHashedInts()[value->PrefName()] = std::move(value);
    }
    for (auto& value : strings) {
        PrefHashedStrings()[value->PrefName()] = std::move(value);
    }
}

void PrefHashedValContainer::ResetForTests() {
    PrefHashedInts().clear();
    PrefHashedStrings().clear();
}
