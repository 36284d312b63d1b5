#include "runner/desktop/ServicesSetup.h"

#include "services/FolderCloudBackend.h"
#include "services/PlayerId.h"
#include "services/redis/RedisCloudBackend.h"
#include "services/redis/RedisUrl.h"

namespace {
constexpr const char* CloudFolderName = "cloud";
}  // namespace

std::string CheckServiceOptions(const CommandLine& options) {
    if (!options.cloudUrl.empty() && !options.cloudDir.empty()) {
        return "--cloud-dir and --cloud-url name two clouds: give one of them";
    }
    if (!options.cloudUrl.empty()) {
        std::string error;
        if (!RedisUrl::Parse(options.cloudUrl, error)) {
            return "--cloud-url: " + error;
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
        return std::make_unique<RedisCloudBackend>(*RedisUrl::Parse(options.cloudUrl, error));
    }
    return std::make_unique<FolderCloudBackend>(options.cloudDir.empty()
                                                    ? dataDir / CloudFolderName
                                                    : std::filesystem::path(options.cloudDir));
}

std::string PlayerIdOf(const CommandLine& options) {
    return options.player.empty() ? player_id::LoginName() : options.player;
}
