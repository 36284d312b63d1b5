#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/PrefHashedInt.h"
#include "data/PrefHashedString.h"

// The registry of protected values: one shared object per preference name for the whole run,
// loaded from the store on first request and written back (value N_v, hash N_h) on every
// change. Main thread only.
class PrefHashedValContainer {
public:
    static constexpr const char* ValueSuffix = "_v";
    static constexpr const char* HashSuffix = "_h";

    static std::shared_ptr<PrefHashedInt> GetInt(const std::string& prefName);
    static std::shared_ptr<PrefHashedString> GetString(const std::string& prefName);

    // Resets progress: the three active hint counters, then last_question, then money, to 0.
    static void Reset();

    // The save snapshot of the protected integers, in SnapshotIntNames() order. Reads every
    // value through its check, so a tampered value throws "Hash value corrupted.".
    static std::string ToJsonString();
    // Replaces the registry's objects with those of the snapshot; checks no hash and writes
    // nothing to the store. All or nothing: a text that is not a snapshot throws
    // SnapshotFormatError and leaves the registry as it was.
    static void FromJsonString(std::string_view jsonString);

    // The protected integers of a snapshot, in export order.
    static std::vector<std::string> SnapshotIntNames();

    // Forgets every object, so that the next request loads from the installed store.
    static void ResetForTests();

private:
    static std::shared_ptr<PrefHashedInt> LoadInt(const std::string& prefName);
    static std::shared_ptr<PrefHashedString> LoadString(const std::string& prefName);
    static void SaveInt(PrefHashedInt& prefHashedInt);
    static void SaveString(PrefHashedString& prefHashedString);

    static std::map<std::string, std::shared_ptr<PrefHashedInt>>& PrefHashedInts();
    static std::map<std::string, std::shared_ptr<PrefHashedString>>& PrefHashedStrings();
};
