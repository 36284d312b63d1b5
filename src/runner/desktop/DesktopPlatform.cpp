#include "runner/desktop/DesktopPlatform.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <tuple>
#include <utility>

#include "engine/Application.h"
#include "engine/Sprite.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "platform/sdl/SdlSystem.h"
#include "platform/sdl/StartPictureCache.h"
#include "platform/sqlite/DataDir.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "runner/desktop/ServicesSetup.h"
#include "services/OverlayShareSheet.h"

#ifndef PICQUIZ_RESOURCES_DIR
#define PICQUIZ_RESOURCES_DIR "resources"
#endif

namespace fs = std::filesystem;

namespace {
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
}  // namespace

DesktopPlatform OpenDesktopPlatform(const CommandLine& options) {
    DesktopPlatform desktop;
    Platform& platform = desktop.platform;
    UseResources(ResourcesRoot(options));
    // Pictures decode when a frame first shows them, side by side (engine::Sprites).
    platform::sdl::InstallImageDecoder();

    // The saved progress opens first: a store that cannot open stops the game before anything
    // is shown, and the file is left as it is. Before it, the folder's lock: a second game on
    // the same folder stops here, having touched nothing.
    const fs::path dataDir =
        options.dataDir.empty() ? platform::DefaultDataDir() : fs::path(options.dataDir);
    desktop.lock = platform::DataDirLock::Acquire(dataDir);
    // SDL's video starts before anything starts a thread (the cloud's worker, the decoders; see
    // SdlBackend::StartVideo), and a game with no display to show on stops before its store.
    // One game per folder: its copy of X's Compose table and of its first frame's pictures are
    // the game's alone. A headless run (tests, automation) leaves neither behind.
    if (!options.headless) {
        platform::sdl::UseComposeCache(dataDir / "compose-cache");
        engine::Sprites::SetStartPictures(
            std::make_shared<platform::sdl::StartPictureCache>(dataDir / "start-pictures"));
    }
    desktop.video = platform::sdl::SdlBackend::StartVideo(options.headless);
    platform::sdl::ForgetComposeCache();
    if (!options.headless && !platform::sdl::SdlBackend::VideoOnDisplay()) {
        throw std::runtime_error("no display: set DISPLAY, or run with --headless");
    }
    platform.store = platform::SqlitePreferenceStore::Open(dataDir / platform::PrefsFileName);
    if (!options.storeTrace.empty()) {
        auto traced =
            std::make_unique<TracingPreferenceStore>(std::move(platform.store), options.storeTrace);
        desktop.trace = traced.get();
        platform.store = std::move(traced);
    }
    platform.cloud = MakeCloudBackend(options, dataDir);
    platform.playerId = PlayerIdOf(options);
    // Headless runs are silent unless a driver is asked for (the disk driver records). The sound
    // device opens later, off the way to the first frame, and so after the window has set SDL's
    // hints, which the mixer's thread reads while it runs; the scenes load their clips into it.
    if (!options.headless || std::getenv("SDL_AUDIODRIVER") != nullptr) {
        desktop.sound = &platform::sdl::InstallDeferredAudio();
        desktop.startSound = [sound = desktop.sound] { platform::sdl::StartAudio(*sound); };
    }

    // A headless run is for tests and automation: it logs addresses instead of opening a
    // browser.
    if (!options.headless) {
        platform::sdl::InstallUrlOpener();
    }
    platform::sdl::InstallClipboard();
    platform.shareSheet = std::make_unique<OverlayShareSheet>(dataDir);
    platform.language = engine::LanguageFromCode(
        options.language.empty() ? platform::sdl::PreferredLanguageCode() : options.language);
    return desktop;
}

void OpenDesktopWindow(const CommandLine& options, DesktopPlatform& desktop) {
    platform::sdl::SdlBackend::Options windowOptions{
        options.headless, platform::sdl::FrameTransform::DefaultWidth,
        platform::sdl::FrameTransform::DefaultHeight, "Picture Quiz"};
    if (options.size) {
        // Asked for: not shrunk to the screen.
        std::tie(windowOptions.width, windowOptions.height) = *options.size;
        windowOptions.fitScreen = false;
    }
    auto window = std::make_unique<platform::sdl::SdlBackend>(windowOptions);
    desktop.window = window.get();
    desktop.platform.backend = std::move(window);
    // The title bar's icon is a picture to decode: it waits for the first frame too.
    desktop.afterFirstFrame = [sound = desktop.sound, window = desktop.window] {
        if (const engine::SpritePtr icon = engine::Sprites::LoadOnce("ui/icon");
            icon && icon->GetImage()) {
            window->SetWindowIcon(*icon->GetImage());
        }
        if (sound) {
            platform::sdl::StartAudio(*sound);
        }
    };
}
