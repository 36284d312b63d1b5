/*
 * Keeps one cloud store, one game-services object and one overlay handle per engine context. The
 * two getters fill an empty slot on first use, with an in-memory store or a local player, whereas
 * Update and HasDueWork look at the slots directly and so create nothing. Install may therefore
 * come before or after the first use.
 */
#include "services/NativeServices.h"

#include <utility>

#include "engine/Context.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "services/LocalGameServices.h"
#include "services/MemoryCloudBackend.h"

namespace {
struct Installed {
    std::unique_ptr<CloudKeyValueStore> cloud;
    std::unique_ptr<IGameServices> gameServices;
    engine::Handle<engine::GameObject> overlayHost;
};

Installed& Current() {
    return engine::ContextState<Installed>();
}
}  // namespace

CloudKeyValueStore& NativeServices::Cloud() {
    auto& cloud = Current().cloud;
    if (!cloud) {
        cloud = std::make_unique<CloudKeyValueStore>(std::make_unique<MemoryCloudBackend>());
    }
    return *cloud;
}

IGameServices& NativeServices::GameServices() {
    auto& gameServices = Current().gameServices;
    if (!gameServices) {
        LocalGameServices::Options options;
        options.playerId = DefaultPlayerId;
        gameServices = std::make_unique<LocalGameServices>(std::move(options));
    }
    return *gameServices;
}

void NativeServices::Install(std::unique_ptr<CloudKeyValueStore> cloud,
                             std::unique_ptr<IGameServices> gameServices) {
    // Each assignment destroys the object it replaces, so a reference taken earlier from Cloud()
    // or GameServices() must not be used after this call. A null argument leaves the slot empty,
    // and the next getter call fills it.
    Current().cloud = std::move(cloud);
    Current().gameServices = std::move(gameServices);
}

void NativeServices::Update() {
    // Only what exists: a run that never used a service does not make one here.
    if (auto& gameServices = Current().gameServices) {
        gameServices->Update();
    }
    if (auto& cloud = Current().cloud) {
        cloud->Update();
    }
}

bool NativeServices::HasDueWork() {
    const auto& installed = Current();
    return (installed.gameServices && installed.gameServices->HasDueWork()) ||
           (installed.cloud && installed.cloud->Waiting());
}

engine::GameObject* NativeServices::OverlayHost() {
    return Current().overlayHost.Get();
}

void NativeServices::SetOverlayHost(engine::GameObject* host) {
    Current().overlayHost = host;
}
