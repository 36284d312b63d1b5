#include "runner/GameMain.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <thread>

#include "engine/Application.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "model/QuestionsContainer.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "platform/sdl/SdlSystem.h"
#include "platform/sqlite/DataDir.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "runner/AdsDumpField.h"
#include "runner/CommandLine.h"
#include "runner/DialogDumpFields.h"
#include "runner/GameSceneHooks.h"
#include "runner/LocaleDump.h"
#include "runner/ProgressDump.h"
#include "runner/ScriptRunner.h"
#include "runner/ServicesSetup.h"
#include "runner/StoreTrace.h"
#include "scenes/Scenes.h"
#include "services/HouseAds.h"
#include "services/NativeShare.h"
#include "services/OverlayShareSheet.h"

#ifndef PICQUIZ_RESOURCES_DIR
#define PICQUIZ_RESOURCES_DIR "resources"
#endif

namespace fs = std::filesystem;

namespace {
constexpr float MaxFrameSeconds = 0.1f;
constexpr auto FramePeriod = std::chrono::microseconds(16'667);

fs::path ResourcesRoot(const CommandLine& options) {
    if (!options.resources.empty()) {
        return options.resources;
    }
    // An installed game carries its resources beside the binary.
    fs::path beside = platform::sdl::ProgramDir() / "resources";
    std::error_code ec;
    if (!platform::sdl::ProgramDir().empty() && fs::is_directory(beside, ec)) {
        return beside;
    }
    return PICQUIZ_RESOURCES_DIR;
}

// One run: everything it sets up lives in its context, which goes last, so the game can run
// again in the same process (tests do) and find nothing of this run.
struct RunState {
    engine::Context context;
    std::unique_ptr<platform::sdl::SdlBackend> backend;
    std::unique_ptr<engine::Engine> engine;
};

// The resources folder, once it has proved to hold the catalogue: without it there is no game,
// and falling back on placeholders would hide a wrong --resources.
void UseResources(const fs::path& root) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        throw std::runtime_error("no resources folder '" + root.string() + "'");
    }
    engine::Resources::SetRoot(root);
    try {
        QuestionsContainer::QuestionLoader().LoadQuestions();
    } catch (const std::exception& e) {
        throw std::runtime_error("the resources folder '" + root.string() +
                                 "' has no usable catalogue: " + e.what());
    }
}

// `firstShown` runs once the first frame is on the screen: what need not hold it up waits
// for it (opening the sound device).
void RunWindowLoop(engine::Engine& engine, engine::Backend& backend,
                   std::optional<long> quitAfterFrames, const std::function<void()>& firstShown) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long shown = 0;
    while (!engine::Application::QuitRequested()) {
        const auto frameStart = Clock::now();
        backend.PollEvents();
        const float elapsed = std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        engine.Step(std::clamp(elapsed, 0.0f, MaxFrameSeconds));
        // A frame like the one on the screen is not drawn or sent again.
        backend.ShowFrame(engine);
        ++shown;
        if (quitAfterFrames && shown >= *quitAfterFrames) {
            break;
        }
        if (shown == 1 && firstShown) {
            firstShown();
        }
        std::this_thread::sleep_until(frameStart + FramePeriod);
    }
}
}  // namespace

int GameMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const CommandLineResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        err << "picquiz: " << parsed.error << '\n' << UsageText();
        return 2;
    }
    const CommandLine& options = parsed.options;
    if (options.help) {
        out << UsageText();
        out.flush();
        return out ? 0 : 1;
    }
    // A cloud that is named wrongly stops the game before anything starts.
    if (const std::string error = CheckServiceOptions(options); !error.empty()) {
        err << "picquiz: " << error << '\n';
        return 2;
    }
    std::ifstream script;
    if (!options.script.empty()) {
        // A folder opens as an empty file, and a device such as /dev/zero never ends.
        std::error_code ec;
        const auto type = fs::status(options.script, ec).type();
        if (type != fs::file_type::not_found && type != fs::file_type::regular) {
            err << "picquiz: the script '" << options.script << "' is not a regular file\n";
            return 2;
        }
        script.open(options.script, std::ios::binary);
        if (!script) {
            err << "picquiz: cannot read the script '" << options.script << "'\n";
            return 2;
        }
    }

    RunState run;
    platform::sdl::SdlAudioDevice* sound = nullptr;  // the run's context owns it
    TracingPreferenceStore* trace = nullptr;         // likewise
    try {
        UseResources(ResourcesRoot(options));
        platform::sdl::InstallImageDecoder();
        // The art of the screens decodes on other threads while the store opens and the
        // window is made; the first scene finds it ready.
        engine::Sprites::Preload("ui");
        if (options.seed) {
            engine::Random::Seed(*options.seed);
        }
        // The saved progress opens first: a store that cannot open stops the game before
        // anything is shown, and the file is left as it is.
        const fs::path dataDir =
            options.dataDir.empty() ? platform::DefaultDataDir() : fs::path(options.dataDir);
        std::unique_ptr<engine::PreferenceStore> store =
            platform::SqlitePreferenceStore::Open(dataDir / platform::PrefsFileName);
        if (!options.storeTrace.empty()) {
            auto traced =
                std::make_unique<TracingPreferenceStore>(std::move(store), options.storeTrace);
            trace = traced.get();
            store = std::move(traced);
        }
        engine::Prefs::Install(std::move(store));
        InstallNativeServices(options, dataDir);
        RegisterProgressDump();
        RegisterLocaleDump();

        run.backend =
            std::make_unique<platform::sdl::SdlBackend>(platform::sdl::SdlBackend::Options{
                options.headless, platform::sdl::FrameTransform::DefaultWidth,
                platform::sdl::FrameTransform::DefaultHeight, "Picture Quiz"});
        if (const engine::SpritePtr icon = engine::Sprites::LoadOnce("ui/icon");
            icon && icon->GetImage()) {
            run.backend->SetWindowIcon(*icon->GetImage());
        }
        // Headless runs are silent unless a driver is asked for (the disk driver records).
        // The sound device opens later, off the way to the first frame, and so after the backend
        // has set SDL's hints, which the mixer's thread reads while it runs.
        if (!options.headless || std::getenv("SDL_AUDIODRIVER") != nullptr) {
            sound = &platform::sdl::InstallDeferredAudio();
        }
        // A headless run is for tests and automation: it logs addresses instead of opening
        // a browser.
        if (!options.headless) {
            platform::sdl::InstallUrlOpener();
        }
        platform::sdl::InstallClipboard();
        engine::Application::SetScreenshotCapturer(
            [backend = run.backend.get()](const std::string& pngFile) {
                backend->Render();
                return backend->SaveScreenshot(pngFile);
            });
        NativeShare::Install(std::make_unique<OverlayShareSheet>(dataDir));
        RegisterDialogDumpFields();
        const std::string language =
            options.language.empty() ? platform::sdl::PreferredLanguageCode() : options.language;
        engine::Application::SetSystemLanguage(engine::LanguageFromCode(language));

        HouseAds::Settings ads;
        ads.failLoads = options.adsFail;
        if (options.headless) {
            ads.countdownSeconds = HouseAds::HeadlessCountdownSeconds;
        }
        HouseAds::SetRunSettings(ads);

        run.engine = std::make_unique<engine::Engine>();
        RegisterScenes(*run.engine);
        RegisterGameSceneHooks();
        run.engine->LoadSceneNow("MainMenu");
    } catch (const std::exception& e) {
        err << "picquiz: " << e.what() << '\n';
        return 1;
    }

    if (script.is_open()) {
        AddAdsDumpField();
        // A script hears everything from its first line on.
        if (sound) {
            platform::sdl::StartAudio(*sound);
        }
        ScriptRunner runner(*run.engine, run.backend.get());
        if (trace) {
            runner.SetLineListener([trace](long line) { trace->SetScriptLine(line); });
        }
        return runner.Run(script, out, err);
    }
    RunWindowLoop(*run.engine, *run.backend, options.quitAfterFrames, [sound] {
        if (sound) {
            platform::sdl::StartAudio(*sound);
        }
    });
    return 0;
}
