#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/PrefHashedInt.h"
#include "data/PrefHashedString.h"

// The registry of protected values: one shared object per preference name for the whole run
// (the current engine context), loaded from the store on first request and written back
// (value N_v, hash N_h) on every change. Main thread only.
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
    // Takes the snapshot's values: checks no hash, writes every pair (value and hash, as they
    // stand) to the store in one batch, then gives them to the registry. An object already held
    // takes the imported pair in place, so no holder keeps an older value that a later write
    // would put back over the import. All or nothing: a text that is not a snapshot throws
    // SnapshotFormatError, a failed store write throws the store's error, and either leaves the
    // registry and the store as they were.
    static void FromJsonString(std::string_view jsonString);

    // The protected integers of a snapshot, in export order.
    static std::vector<std::string> SnapshotIntNames();

private:
    static std::shared_ptr<PrefHashedInt> LoadInt(const std::string& prefName);
    static std::shared_ptr<PrefHashedString> LoadString(const std::string& prefName);
    static void SaveInt(PrefHashedInt& prefHashedInt);
    static void SaveString(PrefHashedString& prefHashedString);

    static std::map<std::string, std::shared_ptr<PrefHashedInt>>& PrefHashedInts();
    static std::map<std::string, std::shared_ptr<PrefHashedString>>& PrefHashedStrings();
};
