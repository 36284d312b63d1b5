// picquiz-tool snapshot export [--data-dir DIR]: the save snapshot of a preference store.
// picquiz-tool snapshot check FILE: whether each value of a snapshot would pass its check.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "data/PrefHashedValContainer.h"
#include "data/SnapshotCheck.h"
#include "data/SnapshotFormatError.h"
#include "engine/PreferenceStore.h"
#include "platform/sqlite/DataDir.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "tool/ToolCommand.h"

namespace {
constexpr const char* Usage = "export [--data-dir DIR] | check FILE";

int PrintUsage() {
    std::fprintf(stderr, "usage: picquiz-tool snapshot %s\n", Usage);
    return 2;
}

int Export(const std::vector<std::string>& args) {
    std::filesystem::path dataDir;
    if (args.size() == 3 && args[1] == "--data-dir") {
        dataDir = args[2];
        // A mistyped folder or a file given for one holds no store: printing a fresh snapshot
        // would pass for a backup of nothing at all.
        std::error_code ec;
        if (!std::filesystem::is_directory(dataDir, ec)) {
            std::fprintf(stderr, "picquiz-tool snapshot: no data folder '%s'%s\n", dataDir.c_str(),
                         std::filesystem::exists(dataDir, ec) ? " (it is not a folder)" : "");
            return 1;
        }
    } else if (args.size() == 1) {
        // Where no game ever ran, the user's data folder is missing: its progress is the fresh one.
        dataDir = platform::DefaultDataDir();
    } else {
        return PrintUsage();
    }
    const auto file = dataDir / platform::PrefsFileName;
    // A missing store is a fresh one; the export must not create it.
    if (std::filesystem::exists(file)) {
        engine::Prefs::Install(platform::SqlitePreferenceStore::Open(
            file, platform::SqlitePreferenceStore::Mode::ReadOnly));
    } else {
        engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
    }
    // A value failing its check throws; main reports it and exits with 1.
    std::printf("%s\n", PrefHashedValContainer::ToJsonString().c_str());
    return 0;
}

int Check(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        return PrintUsage();
    }
    std::ifstream in(args[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "picquiz-tool snapshot: cannot read %s\n", args[1].c_str());
        return 2;
    }
    const std::string text(std::istreambuf_iterator<char>(in), {});
    try {
        const auto results = SnapshotCheck::Check(text);
        std::fputs(SnapshotCheck::Format(results).c_str(), stdout);
        for (const auto& result : results) {
            if (!result.hashHolds) {
                return 1;
            }
        }
        return 0;
    } catch (const SnapshotFormatError& e) {
        std::fprintf(stderr, "picquiz-tool snapshot: %s: %s\n", args[1].c_str(), e.what());
        return 2;
    }
}

int Run(const std::vector<std::string>& args) {
    if (!args.empty() && args[0] == "export") {
        return Export(args);
    }
    if (!args.empty() && args[0] == "check") {
        return Check(args);
    }
    return PrintUsage();
}

const ToolCommand::Registration registration(
    "snapshot",
    std::string(Usage) +
        "  print the save snapshot of a store, or check the hashes of a snapshot file",
    Run);
}  // namespace
