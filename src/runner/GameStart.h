#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/Application.h"
#include "engine/Backend.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "services/ICloudBackend.h"
#include "services/IShareSheet.h"

// A game starts in three steps, whatever its host (the desktop binary, the browser page):
//   1. the platform: the host makes what differs between hosts (a Platform);
//   2. the services: GameRun::Start installs the saved progress, the cloud, the game services,
//      the share sheet and the ads over it;
//   3. the game: the engine, the scenes and the first scene.
// The host then drives the frames through a FrameRunner (runner/FrameRunner.h).

// Sets the resources root once the folder has proved to hold a usable catalogue: without it
// there is no game, and falling back on placeholders would hide a wrong folder. The catalogue
// read here is the one the game plays. Throws std::runtime_error naming the folder. Part of a
// host's platform step, before anything of the run is opened or created.
void UseResources(const std::filesystem::path& root);

// Step 1: what a host supplies. Made inside the run's context (GameRun), after UseResources.
struct Platform {
    // The window or canvas: input, frames. It may come after Start (GameRun::AttachBackend).
    std::unique_ptr<engine::Backend> backend;
    std::unique_ptr<engine::PreferenceStore> store;  // the saved progress, open
    std::unique_ptr<ICloudBackend> cloud;            // where cloud saves go
    std::unique_ptr<IShareSheet> shareSheet;         // none: a share only logs
    std::string playerId;                            // who signs in to the game services
    engine::SystemLanguage language = engine::SystemLanguage::Unknown;
};

// What the host decides beyond its platform.
struct GameSettings {
    std::optional<std::uint64_t> seed;  // of the random generator; none: the engine's own
    bool adsFail = false;               // every ad load fails (the game retries)
    bool shortVideos = false;           // the videos of scripts and tests
    // A script plays the same every time: each cloud answer comes at the next frame.
    bool cloudAnswersAtNextFrame = false;
};

// Part of step 2: the cloud store over `cloud` and the local game services of `playerId`. With
// `answersAtNextFrame` each cloud answer comes at the frame after its request, so that a script
// plays the same every time.
void InstallNativeServices(std::unique_ptr<ICloudBackend> cloud, std::string playerId,
                           bool answersAtNextFrame);

// One run of the game. Everything the run installs lives in its context, which goes last, so
// the game can run again in the same process (tests do) and find nothing of this run. The
// context is current from construction on: a host makes its platform after it.
class GameRun {
public:
    GameRun() = default;
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Steps 2 and 3 over the host's platform; the main menu is loaded when it returns. Throws
    // when the game cannot start. A platform may come without its backend, which is attached
    // before the first frame: the first scene is then built while the window is still to be
    // made, and its pictures can decode meanwhile (engine::Sprites::DecodeAhead).
    void Start(Platform platform, const GameSettings& settings);
    void AttachBackend(std::unique_ptr<engine::Backend> backend);

    engine::Engine& Engine() { return *engine_; }
    engine::Backend& Backend() { return *backend_; }

private:
    engine::Context context_;  // first: it goes last
    std::unique_ptr<engine::Backend> backend_;
    std::unique_ptr<engine::Engine> engine_;
};
