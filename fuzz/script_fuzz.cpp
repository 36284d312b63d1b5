// A script is a file handed to the game from outside: the runner must take any bytes, refuse a
// line it cannot run with one message and status 2, and leave the game running whatever the
// commands do to it. Each input plays from a fresh start of the real game (a run of its own: the
// main menu over a store in memory), at the longest frame the window loop ever steps, within a
// frame budget so that no input plays for long.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Application.h"
#include "engine/Backend.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "runner/AdsDumpField.h"
#include "runner/DialogDumpFields.h"
#include "runner/GameSceneHooks.h"
#include "runner/LocaleDump.h"
#include "runner/ProgressDump.h"
#include "runner/ScriptRunner.h"
#include "scenes/Scenes.h"
#include "services/HouseAds.h"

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
    void Draw(const engine::DrawList&) override {}
    void Present() override {}
    bool SaveScreenshot(const std::string&) override { return true; }

private:
    int frames_ = 0;
};

// The platform's picture decoder, remembered across runs: the art is the same for every input,
// and decoding it again would take most of an input's time.
std::optional<engine::Image> DecodeOnce(const std::vector<std::uint8_t>& bytes,
                                        std::string& error) {
    struct Decoded {
        std::optional<engine::Image> image;
        std::string error;
    };
    static std::unordered_map<std::string, Decoded> decoded;
    const std::string key(bytes.begin(), bytes.end());
    auto it = decoded.find(key);
    if (it == decoded.end()) {
        Decoded fresh;
        fresh.image = platform::sdl::DecodeImage(bytes, &fresh.error);
        it = decoded.emplace(key, std::move(fresh)).first;
    }
    error = it->second.error;
    return it->second.image;
}

// What the game binary sets up for a headless script run, in the run's own context: the
// resources, the picture decoder, the dump fields and the letter tapper; a store in memory, a
// fake clock that moves with game time, and nothing that opens a browser, a clipboard or a file.
void StartRun() {
    engine::Resources::SetRoot(PICQUIZ_RESOURCES_DIR);
    engine::Sprites::SetDecoder(&DecodeOnce);
    engine::Random::Seed(12345);
    engine::Time::SetUtcNowSource([] {
        return StartTicks + static_cast<std::int64_t>(engine::Time::GameTime() *
                                                      static_cast<double>(engine::TicksPerSecond));
    });
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
    engine::Application::SetUrlOpener([](const std::string&) {});
    engine::Application::SetClipboardWriter([](const std::string&) { return true; });
    engine::Application::SetScreenshotCapturer([](const std::string&) { return true; });
    HouseAds::Settings ads;
    ads.countdownSeconds = HouseAds::HeadlessCountdownSeconds;
    HouseAds::SetRunSettings(ads);
    RegisterProgressDump();
    RegisterLocaleDump();
    RegisterDialogDumpFields();
    AddAdsDumpField();
    // The log of thousands of runs a second says nothing here.
    engine::Debug::SetSink([](const std::string&) {});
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    std::ostringstream err;
    int status = 0;
    {
        // A run of its own for each input, as each start of the game is.
        const engine::Context run;
        StartRun();
        engine::Engine engine;
        RegisterScenes(engine);
        RegisterGameSceneHooks();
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
