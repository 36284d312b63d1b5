// One rendered frame of the game scene as a player sees it at the default window size
// (540x960), drawn by the software renderer: the first question's picture in its frame, the
// answer slots, the twenty pool tiles, the hint bar, the top bar and the ads banner. The goal is
// under 0.5 ms. The second case is the same scene with the right-answer dialog open over it
// (its dim backdrop, panel and buttons), which is what a player looks at after each answer.
// Each on a surface of the headless format (ABGR8888, RGBA in memory) and of a window's
// (RGB888, what X11 gives the game's window), where the pictures' red and blue trade places.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "game/GameSceneController.h"
#include "game/RandomLetter.h"
#include "game/RandomLettersController.h"
#include "localization/Utf.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "scenes/Scenes.h"

namespace {
constexpr float Frame = 1.0f / 60.0f;

struct GameSceneRun {
    engine::Context context;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<platform::sdl::SdlBackend> backend;

    explicit GameSceneRun(bool windowPixels) {
        engine::Debug::SetSink([](const std::string&) {});
        engine::Resources::SetRoot(PICQUIZ_RESOURCES_DIR);
        platform::sdl::InstallImageDecoder();
        engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
        engine = std::make_unique<engine::Engine>();
        RegisterScenes(*engine);
        engine->LoadSceneNow("GameScreenTheme");
        platform::sdl::SdlBackend::Options options{true};
        options.windowPixels = windowPixels;
        backend = std::make_unique<platform::sdl::SdlBackend>(options);
        // The first second: the banner and the video load, the counters settle.
        Frames(60);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine->Step(Frame);
            backend->Render(*engine);
        }
    }

    // Taps the first free tile carrying each letter, as the player's finger would.
    void Type(const std::u16string& letters) {
        auto* scene = engine->FindObjectOfType<GameSceneController>();
        for (const char16_t letter : letters) {
            const BoundLetters bound = scene->BoundedLetters();
            for (const auto& handle : scene->RandomLetters()->Letters()) {
                const RandomLetter* tile = handle.Get();
                if (tile && tile->Letter() == letter && !bound.ContainsValue(*tile)) {
                    const engine::Rect r = tile->gameObject().WorldRect();
                    const engine::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
                    engine::Input::QueuePointer(engine::PointerPhase::Down, centre);
                    engine::Input::QueuePointer(engine::PointerPhase::Up, centre);
                    break;
                }
            }
            Frames(10);
        }
    }
};

void BM_GameSceneFrame(benchmark::State& state, bool windowPixels) {
    GameSceneRun run(windowPixels);
    for (auto _ : state) {
        run.engine->Step(Frame);
        run.backend->Render(*run.engine);
    }
}
BENCHMARK_CAPTURE(BM_GameSceneFrame, ABGR8888, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameSceneFrame, RGB888, true)->Unit(benchmark::kMicrosecond);

void BM_GameSceneRightAnswerFrame(benchmark::State& state, bool windowPixels) {
    GameSceneRun run(windowPixels);
    auto* scene = run.engine->FindObjectOfType<GameSceneController>();
    std::u16string answer;
    for (const auto& word : scene->LocalizedWords()) {
        answer += word;
    }
    run.Type(answer);
    // The coin tokens have landed; the dialog stands still.
    run.Frames(180);
    for (auto _ : state) {
        run.engine->Step(Frame);
        run.backend->Render(*run.engine);
    }
}
BENCHMARK_CAPTURE(BM_GameSceneRightAnswerFrame, ABGR8888, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameSceneRightAnswerFrame, RGB888, true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
