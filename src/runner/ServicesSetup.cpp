/*
 * Turns the command line's choice of cloud and player into the installed services.
 * CheckServiceOptions validates without installing anything; InstallNativeServices relies on that
 * and does not report bad options itself. Ownership runs one way: the backend moves into the
 * key-value store, which moves into NativeServices with the game services.
 */
#include "runner/ServicesSetup.h"

#include <memory>
#include <utility>

#include "engine/Log.h"
#include "services/CloudKeyValueStore.h"
#include "services/FolderCloudBackend.h"
#include "services/LocalGameServices.h"
#include "services/NativeServices.h"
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
    // An empty name means the option was not given, and the login name is used later.
    if (!options.player.empty() && !player_id::IsValid(options.player)) {
        return "--player: a name is 1 to " + std::to_string(player_id::MaxLength) +
               " letters, digits, '.', '_' or '-'";
    }
    return {};
}

void InstallNativeServices(const CommandLine& options, const std::filesystem::path& dataDir) {
    std::unique_ptr<ICloudBackend> backend;
    if (!options.cloudUrl.empty()) {
        std::string error;
        // The result is dereferenced untested because CheckServiceOptions has already parsed this
        // same URL; `error` only fills the parameter.
        backend = std::make_unique<RedisCloudBackend>(*RedisUrl::Parse(options.cloudUrl, error));
    } else {
        // The default folder lies under `dataDir`; a folder given by option is passed on as
        // written.
        backend = std::make_unique<FolderCloudBackend>(
            options.cloudDir.empty() ? dataDir / CloudFolderName
                                     : std::filesystem::path(options.cloudDir));
    }
    LocalGameServices::Options services;
    services.playerId = options.player.empty() ? player_id::LoginName() : options.player;
    // Logged here because `backend` and `services` are moved from below and must not be read after
    // that.
    engine::Debug::Log("[NativeServices] cloud: " + backend->Describe() + "; player: '" +
                       services.playerId + "'");
    auto cloud = std::make_unique<CloudKeyValueStore>(std::move(backend));
    // A script plays the same every time: each cloud answer comes at the next frame.
    cloud->SetWaitForAnswers(!options.script.empty());
    NativeServices::Install(std::move(cloud),
                            std::make_unique<LocalGameServices>(std::move(services)));
}
