// The preference store is a file on the player's disk that anything may have written or
// damaged. Opened in either mode it must refuse what is not an intact store of ours without
// touching the file or leaving anything beside it, and read whatever it accepts without
// crashing: the plain keys, the protected values through their checks, and, when it may write,
// a reset of progress that must leave a store that opens again.
#include <sqlite3.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/PrefHashedValContainer.h"
#include "data/PrefsHelper.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "platform/sqlite/SqlitePreferenceStore.h"

namespace fs = std::filesystem;
using Store = platform::SqlitePreferenceStore;

namespace {
constexpr std::size_t MaxListedKeys = 64;

fs::path& Folder() {
    static fs::path folder;
    return folder;
}

fs::path File() {
    return Folder() / "prefs.sqlite3";
}

void RemoveFolder() {
    std::error_code ec;
    fs::remove_all(Folder(), ec);
}

std::vector<std::uint8_t> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    std::vector<std::uint8_t> bytes(in ? static_cast<std::size_t>(in.tellg()) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The folder holds the input as the store file and nothing else.
void Prepare(const std::vector<std::uint8_t>& input) {
    for (const auto& entry : fs::directory_iterator(Folder())) {
        fs::remove(entry.path());
    }
    std::ofstream out(File(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(input.data()),
              static_cast<std::streamsize>(input.size()));
}

// Whether the folder holds exactly the input again: no journal, no WAL, the same bytes.
bool Untouched(const std::vector<std::uint8_t>& input) {
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(Folder())) {
        ++files;
    }
    return files == 1 && ReadFile(File()) == input;
}

// The keys the file itself holds; the store has no listing, so a connection of our own reads
// them (at most a few: a table of a million keys is as good as one of 64 here).
std::vector<std::string> ListedKeys() {
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        const std::string sql = "SELECT key FROM prefs LIMIT " + std::to_string(MaxListedKeys);
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr) == SQLITE_OK) {
            while (sqlite3_step(select) == SQLITE_ROW) {
                const auto* text = sqlite3_column_text(select, 0);
                keys.emplace_back(text ? reinterpret_cast<const char*>(text) : "",
                                  static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
            }
        }
        sqlite3_finalize(select);
    }
    sqlite3_close_v2(db);
    return keys;
}

// Every key the game reads beside the protected ones.
const std::vector<std::string>& PlainKeys() {
    static const std::vector<std::string> keys = {"locale",
                                                  "music_enabled",
                                                  "sound_enabled",
                                                  "rated",
                                                  "open_word_time",
                                                  "question_skip_time",
                                                  "hint_for_video_watch_time"};
    return keys;
}

const std::vector<std::string>& TimeKeys() {
    static const std::vector<std::string> keys = {"open_word_time", "question_skip_time",
                                                  "hint_for_video_watch_time"};
    return keys;
}

void ReadKeys(const engine::PreferenceStore& store, const std::vector<std::string>& keys) {
    for (const auto& key : keys) {
        static_cast<void>(store.HasKey(key));
        static_cast<void>(store.KindOf(key));
        static_cast<void>(store.GetInt(key, 7));
        static_cast<void>(store.GetString(key, "absent"));
    }
}

// What the game reads of a store it has opened, through the registry and the typed helper;
// the file's own "N_v" keys are read as protected integers and texts too.
void ReadAsTheGame(const std::vector<std::string>& listed) {
    std::vector<std::string> names = PrefHashedValContainer::SnapshotIntNames();
    for (const auto& key : listed) {
        if (key.size() > 2 && key.ends_with(PrefHashedValContainer::ValueSuffix)) {
            names.push_back(key.substr(0, key.size() - 2));
        }
    }
    for (const auto& name : names) {
        try {
            static_cast<void>(PrefHashedValContainer::GetInt(name)->Value());
        } catch (const std::runtime_error&) {
            // "Hash value corrupted.": the value reads as 0 from now on.
        }
        try {
            static_cast<void>(PrefHashedValContainer::GetString(name)->Value());
        } catch (const std::runtime_error&) {
        }
    }
    // Every value has been read once, so none can fail any more: the export must work.
    static_cast<void>(PrefHashedValContainer::ToJsonString());
    for (const auto& key : TimeKeys()) {
        try {
            static_cast<void>(PrefsHelper::GetTime(key));
        } catch (const std::invalid_argument&) {
            // A time that is not a decimal number; the game never writes one.
        }
    }
    static_cast<void>(PrefsHelper::GetBool("music_enabled", true));
    static_cast<void>(PrefsHelper::GetString("locale", ""));
}

// Opens the input in one mode; false when the store refused it.
bool OpenAndRead(Store::Mode mode) {
    std::unique_ptr<Store> store;
    try {
        store = Store::Open(File(), mode);
    } catch (const std::runtime_error&) {
        return false;
    }
    const auto listed = ListedKeys();
    ReadKeys(*store, listed);
    ReadKeys(*store, PlainKeys());
    bool wrote = false;
    {
        // A run of the game over the store; the store closes with it.
        const engine::Context run;
        // The registry logs every failed check; thousands a second say nothing here.
        engine::Debug::SetSink([](const std::string&) {});
        engine::Prefs::Install(std::move(store));
        ReadAsTheGame(listed);
        if (mode == Store::Mode::ReadWriteCreate) {
            try {
                PrefHashedValContainer::Reset();
                PrefsHelper::SetBool("music_enabled", false);
                wrote = true;
            } catch (const std::runtime_error&) {
                // Damage that the opening check cannot see surfaces as a failed write.
            }
        }
    }
    if (wrote) {
        // What the game has written it must be able to open again.
        const auto reopened = Store::Open(File(), Store::Mode::ReadOnly);
        if (reopened->GetInt("music_enabled", 7) != 0) {
            __builtin_trap();
        }
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (fs::temp_directory_path() / "pq_store_fuzz_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    Folder() = pattern;
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> input(data, data + size);

    // Reading never writes: whether it refuses the file or reads it, the file stays as it was.
    Prepare(input);
    OpenAndRead(Store::Mode::ReadOnly);
    if (!Untouched(input)) {
        __builtin_trap();
    }

    Prepare(input);
    if (!OpenAndRead(Store::Mode::ReadWriteCreate) && !Untouched(input)) {
        __builtin_trap();  // refused, yet changed
    }
    return 0;
}
