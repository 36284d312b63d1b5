// One frame of the engine over a menu-sized scene: 200 idle objects (an image view and a
// component with an empty update each) and 20 text views; and a frame of the game's main menu
// itself, drawn by the software renderer as the window shows it. The goal for a rendered menu
// frame is under 0.3 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Ui.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "scenes/Scenes.h"

namespace {
constexpr int IdleObjects = 200;
constexpr int TextViews = 20;

class Idle final : public engine::Component {
protected:
    void Update(float /*deltaSeconds*/) override {}
};

void BuildScene(engine::Scene& /*scene*/) {
    using namespace engine;
    GameObject& canvas = CreateObject("Canvas");
    canvas.SetSize(5.625f, 10.0f);
    canvas.AddComponent<ImageView>().SetColor({0.16f, 0.20f, 0.32f, 1.0f});
    for (int i = 0; i < IdleObjects; ++i) {
        GameObject& tile = CreateObject("tile", &canvas);
        tile.SetLocalPosition({-2.5f + 0.5f * static_cast<float>(i % 10),
                               4.5f - 0.45f * static_cast<float>(i / 10), 0.0f});
        tile.SetSize(0.45f, 0.4f);
        tile.AddComponent<ImageView>().SetColor({0.9f, 0.8f, 0.6f, 1.0f});
        tile.AddComponent<Idle>();
        if (i < TextViews) {
            GameObject& label = CreateObject("label", &tile);
            label.SetSize(0.45f, 0.4f);
            auto& text = label.AddComponent<TextView>();
            text.SetText(i % 2 == 0 ? "Ж" + std::to_string(i) : "W" + std::to_string(i));
            text.SetFontSize(0.3f);
        }
    }
}

struct BenchEngine {
    BenchEngine() {
        engine::Debug::SetSink([](const std::string&) {});
        engine::Resources::SetRoot(PICQUIZ_RESOURCES_DIR);
        engine.RegisterScene("Bench", BuildScene);
        engine.LoadSceneNow("Bench");
        engine.Step(1.0f / 60.0f);
    }
    engine::Context context;
    engine::Engine engine;
};

void BM_EngineStep(benchmark::State& state) {
    BenchEngine bench;
    for (auto _ : state) {
        bench.engine.Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond);

void BM_EngineStepAndSoftwareRender(benchmark::State& state) {
    BenchEngine bench;
    platform::sdl::SdlBackend backend(platform::sdl::SdlBackend::Options{true});
    backend.Render(bench.engine);  // the texts' textures are made once, outside the measure
    for (auto _ : state) {
        bench.engine.Step(1.0f / 60.0f);
        backend.Render(bench.engine);
    }
}
BENCHMARK(BM_EngineStepAndSoftwareRender)->Unit(benchmark::kMicrosecond);

// The main menu as the game starts it (its pictures, texts and the service holder), once its
// first second has passed: the banner is in, the music plays (silently), nothing moves.
void BM_MainMenuFrame(benchmark::State& state) {
    engine::Context context;
    engine::Debug::SetSink([](const std::string&) {});
    engine::Resources::SetRoot(PICQUIZ_RESOURCES_DIR);
    platform::sdl::InstallImageDecoder();
    engine::Engine engine;
    RegisterScenes(engine);
    engine.LoadSceneNow("MainMenu");
    platform::sdl::SdlBackend backend(platform::sdl::SdlBackend::Options{true});
    for (int i = 0; i < 60; ++i) {
        engine.Step(1.0f / 60.0f);
        backend.Render(engine);
    }
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
        backend.Render(engine);
    }
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
