/*
 * Takes a host's platform apart and builds a playable run from it. The backend goes to the run,
 * the store, cloud and share sheet go to the service installers, and then the engine is made and
 * the main scene loaded. The services come first so that a scene finds them in place while it is
 * being built. Ownership moves along at each step, so nothing of the platform can be used again
 * after its part is handed over.
 */
#include "runner/GameStart.h"

#include <exception>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "app/CommonScene.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "model/QuestionsContainer.h"
#include "runner/DialogDumpFields.h"
#include "runner/GameSceneHooks.h"
#include "runner/LocaleDump.h"
#include "runner/ProgressDump.h"
#include "scenes/Scenes.h"
#include "services/CloudKeyValueStore.h"
#include "services/HouseAds.h"
#include "services/LocalGameServices.h"
#include "services/NativeServices.h"
#include "services/NativeShare.h"

namespace fs = std::filesystem;

void UseResources(const fs::path& root) {
    std::error_code ec;
    // The error_code form returns false for a path it cannot examine instead of throwing its own
    // exception, so that case too ends in the message naming the folder.
    if (!fs::is_directory(root, ec)) {
        throw std::runtime_error("no resources folder '" + root.string() + "'");
    }
    // Set before the catalogue is read, since that read goes through the root. It is not put back
    // when the read throws.
    engine::Resources::SetRoot(root);
    try {
        // Loaded into the run's catalogue, which the scenes then read: parsed once.
        QuestionsContainer::GetQuestions();
    } catch (const std::exception& e) {
        throw std::runtime_error("the resources folder '" + root.string() +
                                 "' has no usable catalogue: " + e.what());
    }
}

// `cloud` must not be null: it is asked to describe itself before the store takes it over.
void InstallNativeServices(std::unique_ptr<ICloudBackend> cloud, std::string playerId,
                           bool answersAtNextFrame) {
    LocalGameServices::Options services;
    services.playerId = std::move(playerId);
    // Logged before the move below, which leaves `cloud` null. The player is read from `services`,
    // as `playerId` has been moved from.
    engine::Debug::Log("[NativeServices] cloud: " + cloud->Describe() + "; player: '" +
                       services.playerId + "'");
    auto store = std::make_unique<CloudKeyValueStore>(std::move(cloud));
    store->SetWaitForAnswers(answersAtNextFrame);
    NativeServices::Install(std::move(store),
                            std::make_unique<LocalGameServices>(std::move(services)));
}

namespace {
// Step 2: the services over the platform.
void InstallServices(Platform& platform, const GameSettings& settings) {
    // Tests whether a seed was given, not its value, so 0 is a seed like the others.
    if (settings.seed) {
        engine::Random::Seed(*settings.seed);
    }
    engine::Prefs::Install(std::move(platform.store));

    InstallNativeServices(std::move(platform.cloud), std::move(platform.playerId),
                          settings.cloudAnswersAtNextFrame);
    if (platform.shareSheet) {
        NativeShare::Install(std::move(platform.shareSheet));
    }
    engine::Application::SetSystemLanguage(platform.language);

    HouseAds::Settings ads;
    ads.failLoads = settings.adsFail;
    // Otherwise the countdown keeps the default of HouseAds::Settings.
    if (settings.shortVideos) {
        ads.countdownSeconds = HouseAds::HeadlessCountdownSeconds;
    }
    HouseAds::SetRunSettings(ads);

    RegisterProgressDump();
    RegisterLocaleDump();
    RegisterDialogDumpFields();
}
}  // namespace

// Members go in reverse order: the engine, then the backend, and the context last.
GameRun::~GameRun() = default;

void GameRun::AttachBackend(std::unique_ptr<engine::Backend> backend) {
    backend_ = std::move(backend);
    // The capturer holds a bare pointer, good only while backend_ owns that object. Attaching
    // another backend therefore sets a new capturer as well.
    engine::Application::SetScreenshotCapturer([backend = backend_.get()](const std::string& png) {
        // Draws first, so the picture shows the state at the time of the capture and not an
        // earlier frame.
        backend->Render();
        return backend->SaveScreenshot(png);
    });
}

void GameRun::Start(Platform platform, const GameSettings& settings) {
    // Checked before anything is installed, as the steps below use both without a test. A missing
    // backend is allowed.
    if (!platform.store || !platform.cloud) {
        throw std::logic_error("a platform needs a store and a cloud");
    }
    if (platform.backend) {
        AttachBackend(std::move(platform.backend));
    }
    InstallServices(platform, settings);

    // Step 3: the game.
    engine_ = std::make_unique<engine::Engine>();
    // The scenes must be registered before one can be loaded by its name.
    RegisterScenes(*engine_);
    RegisterGameSceneHooks();
    engine_->LoadSceneNow(CommonScene::MainSceneName);
}
