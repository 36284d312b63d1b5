// A script is a file handed to the game from outside: the runner must take any bytes, refuse a
// line it cannot run with one message and status 2, and leave the game running whatever the
// commands do to it. Each input plays from a fresh start of the real game (the main menu over a
// store in memory), at the longest frame the window loop ever steps, within a frame budget so
// that no input plays for long.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/Messenger.h"
#include "data/PrefHashedValContainer.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "localization/TextHelper.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "runner/AdsDumpField.h"
#include "runner/DialogDumpFields.h"
#include "runner/GameSceneHooks.h"
#include "runner/ProgressDump.h"
#include "runner/ScriptRunner.h"
#include "scenes/Scenes.h"
#include "services/HouseAds.h"
#include "services/NativeServices.h"
#include "services/NativeShare.h"

#ifndef PICQUIZ_RESOURCES_DIR
#error "the fuzz targets read the game's resources folder"
#endif

namespace {
// The window loop's longest step (GameMain): ten frames a second of game time.
constexpr float Step = 0.1f;
// Two minutes of game time: every toast, flight, ad load and countdown ends well within it.
constexpr int FrameBudget = 1200;
// 2026-01-04 08:00:00 UTC, moving with game time.
constexpr std::int64_t StartTicks = 639'031'104'000'000'000;

class OutOfFrames : public std::runtime_error {
public:
    OutOfFrames() : std::runtime_error("the frame budget of this input is spent") {}
};

// No window and no pixels; it counts the frames the runner steps and ends the input once the
// budget is spent, through the runner's own handling of a failed command.
class BudgetBackend final : public engine::Backend {
public:
    void PollEvents() override {
        if (++frames_ > FrameBudget) {
            throw OutOfFrames();
        }
    }
    void Render() override {}
    bool SaveScreenshot(const std::string&) override { return true; }

private:
    int frames_ = 0;
};

void ResetGame() {
    engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
    PrefHashedValContainer::ResetForTests();
    // The text table follows the locale a script may switch; the catalogue is the same for
    // every input and stays loaded.
    TextHelper::ResetForTests();
    Messenger::Reset();
    HouseAds::Settings ads;
    ads.countdownSeconds = HouseAds::HeadlessCountdownSeconds;
    HouseAds::SetRunSettings(ads);
    NativeServices::Install(nullptr, nullptr);
    NativeShare::Install(nullptr);
    RegisterGameSceneHooks();
    engine::Random::Seed(12345);
    engine::Application::ClearQuit();
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
}

// Every line the runner wrote out must be one JSON object, whatever the texts on screen hold.
void CheckDumps(const std::string& out) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (!nlohmann::json::parse(line, nullptr, false).is_object()) {
            __builtin_trap();
        }
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Resources::SetRoot(PICQUIZ_RESOURCES_DIR);
    platform::sdl::InstallImageDecoder();
    engine::Audio::Install(nullptr);
    engine::Time::SetUtcNowSource([] {
        return StartTicks + static_cast<std::int64_t>(engine::Time::GameTime() *
                                                      static_cast<double>(engine::TicksPerSecond));
    });
    // The runner's headless wiring: nothing opens a browser, a clipboard or a file.
    engine::Application::SetUrlOpener([](const std::string&) {});
    engine::Application::SetClipboardWriter([](const std::string&) { return true; });
    engine::Application::SetScreenshotCapturer([](const std::string&) { return true; });
    // As the game binary wires a script run.
    RegisterProgressDump();
    RegisterDialogDumpFields();
    AddAdsDumpField();
    engine::Debug::SetSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ResetGame();
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    std::ostringstream err;
    int status = 0;
    {
        engine::Engine engine;
        RegisterScenes(engine);
        engine.LoadSceneNow("MainMenu");
        BudgetBackend backend;
        status = ScriptRunner(engine, &backend, Step).Run(script, out, err);
    }
    CheckDumps(out.str());
    // A script fails with 2 (a bad line) or 1 (an output that cannot be written), and says why
    // on one line; a script that runs through says nothing but what the game quits with.
    if (status != 0 && status != 1 && status != 2) {
        __builtin_trap();
    }
    if (status != 0 && err.str().rfind("picquiz: script line ", 0) != 0) {
        __builtin_trap();
    }
    return 0;
}
