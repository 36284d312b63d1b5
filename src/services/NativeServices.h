#pragma once

#include <memory>

#include "services/CloudKeyValueStore.h"
#include "services/IGameServices.h"

namespace engine {
class GameObject;
}

// The native services the game runs with (one set per engine context): the cloud key-value
// store and the game services. The game binary installs them from its options; until then (and
// in tests) the cloud keeps its values in memory and the local player "player" can sign in.
// Main thread only.
class NativeServices {
public:
    static constexpr const char* DefaultPlayerId = "player";

    static CloudKeyValueStore& Cloud();
    static IGameServices& GameServices();
    // Replaces both; none puts that one back to its default.
    static void Install(std::unique_ptr<CloudKeyValueStore> cloud,
                        std::unique_ptr<IGameServices> gameServices);

    // Delivers the completions and notifications that are due. Once a frame.
    static void Update();
    // Whether Update has something to deliver, or a synchronise waits for its answer.
    static bool HasDueWork();

    // The object the services' views are placed under; none: they make their own.
    static engine::GameObject* OverlayHost();
    static void SetOverlayHost(engine::GameObject* host);
};
