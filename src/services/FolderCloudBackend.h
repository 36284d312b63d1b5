#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "services/ICloudBackend.h"
#include "services/PlayerId.h"

// The cloud as a folder: one file per key and player ("data.alice"), holding the value as it
// is. Point it at a folder that a file-sync tool carries between machines. A write never leaves
// a half-written file behind: the value goes to a temporary file, which is synced to disk and
// then renamed over the old one (the folder is synced too), and every value is read back.
// Earlier versions kept one file per key ("data") for every player: the default player (the
// one who plays without --player) still reads it until a save of theirs takes its place, and
// no other player reads it. A write killed before its rename leaves its temporary file; a
// later write of the key removes it once it is old enough to belong to no write still running.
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

    // `defaultPlayer`: who plays when nobody is named, the login name.
    explicit FolderCloudBackend(std::filesystem::path folder, Hooks hooks = {},
                                std::string defaultPlayer = player_id::LoginName());

    Result Synchronize(const Exchange& exchange) override;
    std::string Describe() const override;

    const std::filesystem::path& Folder() const { return folder_; }

    // The file of a player's key.
    std::filesystem::path FileOf(const std::string& key, const std::string& playerId) const;

private:
    // Empty on success, else what failed, naming the file.
    std::string WriteValue(const std::filesystem::path& file, const std::string& value);
    std::string ReadValue(const std::string& key, const std::string& playerId,
                          Result& result) const;
    // Best effort: a leftover that cannot be removed is in nobody's way.
    void RemoveStaleTemporaries(const std::string& fileName) const;

    std::filesystem::path folder_;
    Hooks hooks_;
    std::string defaultPlayer_;
};
