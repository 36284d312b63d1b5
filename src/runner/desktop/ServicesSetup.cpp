/*
 * Settles the cloud and the player of a run. An address from any source ends in
 * `options.cloudUrl`, and MakeCloudBackend takes the Redis server when that field is filled, a
 * folder otherwise. ResolveServiceOptions must therefore run first on the same options: it fills
 * the field and turns away an address that does not parse.
 */
#include "runner/desktop/ServicesSetup.h"

#include <cstdlib>

#include "runner/desktop/PrivateFile.h"
#include "services/FolderCloudBackend.h"
#include "services/PlayerId.h"
#include "services/redis/RedisCloudBackend.h"
#include "services/redis/RedisUrl.h"

namespace {
constexpr const char* CloudFolderName = "cloud";
// An address is a line; this is room enough for any.
constexpr std::size_t MaxUrlFileBytes = 4096;
}  // namespace

std::string ResolveServiceOptions(CommandLine& options) {
    // Counts the options given: --cloud-dir with --cloud-url makes 2 and is refused. The
    // environment variable is not counted, since it is read only when none of the three is given.
    const int clouds = (options.cloudDir.empty() ? 0 : 1) + (options.cloudUrl.empty() ? 0 : 1) +
                       (options.cloudUrlFile.empty() ? 0 : 1);
    if (clouds > 1) {
        return "--cloud-dir, --cloud-url and --cloud-url-file name one cloud each: give one of "
               "them";
    }
    std::string from;
    if (!options.cloudUrl.empty()) {
        from = "--cloud-url";
        std::string error;
        // This parse only looks for a password. An address that fails it without an '@' goes on to
        // the parse below, which reports the error.
        const auto url = RedisUrl::Parse(options.cloudUrl, error);
        // A user part that does not parse may hold the password all the same.
        if ((url && !url->password.empty()) ||
            (!url && options.cloudUrl.find('@') != std::string::npos)) {
            return std::string(
                       "--cloud-url: a password on the command line can be read by every "
                       "user of this machine; give the address in the variable ") +
                   CloudUrlVariable + ", or in a file only you may read with --cloud-url-file FILE";
        }
    } else if (!options.cloudUrlFile.empty()) {
        from = "--cloud-url-file";
        std::string error;
        const auto text = ReadPrivateFile(options.cloudUrlFile, MaxUrlFileBytes, error);
        if (!text) {
            return from + ": " + error;
        }
        options.cloudUrl = *text;
    } else if (const char* variable = std::getenv(CloudUrlVariable);
               options.cloudDir.empty() && variable && *variable) {
        from = CloudUrlVariable;
        // Copied before unsetenv, after which the pointer from getenv may no longer be valid. An
        // empty variable counts as unset.
        options.cloudUrl = variable;
        ::unsetenv(CloudUrlVariable);
    }
    if (!options.cloudUrl.empty()) {
        std::string error;
        // One check serves all the sources; `from` tells the user which one to correct.
        if (!RedisUrl::Parse(options.cloudUrl, error)) {
            return from + ": " + error;
        }
    }
    if (!options.player.empty() && !player_id::IsValid(options.player)) {
        return "--player: a name is 1 to " + std::to_string(player_id::MaxLength) +
               " letters, digits, '.', '_' or '-'";
    }
    return {};
}

std::unique_ptr<ICloudBackend> MakeCloudBackend(const CommandLine& options,
                                                const std::filesystem::path& dataDir) {
    if (!options.cloudUrl.empty()) {
        std::string error;
        // The dereference relies on ResolveServiceOptions having parsed this same address.
        return std::make_unique<RedisCloudBackend>(*RedisUrl::Parse(options.cloudUrl, error));
    }
    return std::make_unique<FolderCloudBackend>(options.cloudDir.empty()
                                                    ? dataDir / CloudFolderName
                                                    : std::filesystem::path(options.cloudDir));
}

std::string PlayerIdOf(const CommandLine& options) {
    return options.player.empty() ? player_id::LoginName() : options.player;
}
