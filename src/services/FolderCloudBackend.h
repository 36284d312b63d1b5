#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "services/ICloudBackend.h"

// The cloud as a folder: one file per key, named after the key, holding the value as it is.
// Point it at a folder that a file-sync tool carries between machines. A write never leaves a
// half-written file behind: the value goes to a temporary file, which is synced to disk and
// then renamed over the old one (the folder is synced too), and every value is read back.
// The files are the same for every player: the folder is the player's own. A write killed
// before its rename leaves its temporary file; a later write of the key removes it once it is
// old enough to belong to no write still running.
class FolderCloudBackend final : public ICloudBackend {
public:
    // A value larger than this is not the game's: it is not read, and fails the synchronise.
    static constexpr std::uintmax_t MaxValueBytes = ICloudBackend::MaxValueBytes;
    // A write ends, or its synchronise is given up, within seconds: a temporary file this old
    // is a leftover, whichever game on whichever machine made it.
    static constexpr std::chrono::minutes StaleTemporaryAge{1};

    struct Hooks {
        // Called with the temporary file once it is written and synced, before the rename:
        // tests stop a save there.
        std::function<void(const std::filesystem::path& temporary)> beforeRename;
    };

    explicit FolderCloudBackend(std::filesystem::path folder, Hooks hooks = {});

    Result Synchronize(const Exchange& exchange) override;
    std::string Describe() const override;

    const std::filesystem::path& Folder() const { return folder_; }

private:
    // Empty on success, else what failed, naming the file.
    std::string WriteValue(const std::string& key, const std::string& value);
    std::string ReadValue(const std::string& key, Result& result) const;
    // Best effort: a leftover that cannot be removed is in nobody's way.
    void RemoveStaleTemporaries(const std::string& key) const;

    std::filesystem::path folder_;
    Hooks hooks_;
};
