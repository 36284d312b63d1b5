// A save snapshot comes from outside (an import, a hand-edited file): reading one must never
// crash, and whatever it installs must be readable through the hash checks and writable back.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "data/HashedJsonWrappersContainer.h"
#include "data/PrefHashedValContainer.h"
#include "data/SnapshotCheck.h"
#include "data/SnapshotFormatError.h"
#include "engine/Context.h"
#include "engine/PreferenceStore.h"

namespace {
// "Hash value corrupted." is how a read reports a tampered value.
void ReadInt(const std::string& name) {
    try {
        static_cast<void>(PrefHashedValContainer::GetInt(name)->Value());
    } catch (const std::runtime_error&) {
    }
}

void ReadString(const std::string& name) {
    try {
        static_cast<void>(PrefHashedValContainer::GetString(name)->Value());
    } catch (const std::runtime_error&) {
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    try {
        SnapshotCheck::Format(SnapshotCheck::Check(text));
    } catch (const SnapshotFormatError&) {
    }

    // A run of its own for each input: an empty registry over an empty store.
    const engine::Context run;
    try {
        PrefHashedValContainer::FromJsonString(text);
    } catch (const SnapshotFormatError&) {
        return 0;
    }
    // The names the snapshot brought, then the ones the game asks for.
    const auto snapshot = HashedJsonWrappersContainer::FromJson(text);
    for (const auto& element : snapshot.hashedInts) {
        ReadInt(element.prefName);
    }
    for (const auto& element : snapshot.hashedStrings) {
        ReadString(element.prefName);
    }
    for (const auto& name : PrefHashedValContainer::SnapshotIntNames()) {
        ReadInt(name);
    }
    // Every value has been read, so a corrupted one is back at its default: export must work.
    const std::string exported = PrefHashedValContainer::ToJsonString();
    PrefHashedValContainer::FromJsonString(exported);
    if (PrefHashedValContainer::ToJsonString() != exported) {
        __builtin_trap();  // an export that does not read back as itself
    }
    PrefHashedValContainer::Reset();
    return 0;
}
