#pragma once

#include <functional>
#include <optional>

#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sqlite/DataDirLock.h"
#include "runner/GameStart.h"
#include "runner/StoreTrace.h"
#include "runner/desktop/CommandLine.h"

// The desktop's platform step: the resources beside the binary (or --resources) with their
// catalogue, the libpng and TurboJPEG decoders, the lock of the data folder, the SQLite store in
// it (traced with --store-trace), the cloud the options name, the sound device, addresses opened
// through SDL, the clipboard, the share sheet's folder; then the SDL window (the dummy driver
// headless).
struct DesktopPlatform {
    // One game per data folder, for the whole run: it must outlive the run's store, so the host
    // keeps it past the GameRun.
    std::optional<platform::DataDirLock> lock;
    // SDL's video, started before the run's first thread; the window takes its own share.
    platform::sdl::SdlSubsystem video;
    Platform platform;
    platform::sdl::SdlBackend* window = nullptr;     // platform.backend, as what it is
    TracingPreferenceStore* trace = nullptr;         // the store's trace, with --store-trace
    platform::sdl::SdlAudioDevice* sound = nullptr;  // none: the run is silent
    // Opens the sound device; empty when the run is silent.
    std::function<void()> startSound;
    // What waits for the first frame on the screen, so as not to hold it up: the window's icon
    // and the sound device.
    std::function<void()> afterFirstFrame;
};

// Runs in the run's context (GameRun). Throws std::runtime_error saying what is wrong when the
// game cannot start: no resources or catalogue, a data folder another game holds, no display
// (or SDL's video not starting), a store that does not open (left as it is). The options must have
// passed ResolveServiceOptions. The window comes apart (OpenDesktopWindow): the game's first scene
// is built before it, so that its pictures decode while the window opens.
DesktopPlatform OpenDesktopPlatform(const CommandLine& options);
// The SDL window (the dummy driver headless) into `desktop.platform.backend` and
// `desktop.window`, and what waits for its first frame. Throws std::runtime_error when the
// window cannot be made.
void OpenDesktopWindow(const CommandLine& options, DesktopPlatform& desktop);
