// The game scene as the game runs it, on the real catalogue, art and store (a SQLite file in
// the working folder): the logic of one frame with a question on screen (no drawing), and the
// set-up of a question, the JPEG decode of its picture included. Goals: frame logic under
// 0.2 ms, a question set-up under 3 ms. The rendered frame is in game_frame.cpp.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/PrefHashedValContainer.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "game/ThemeGameSceneController.h"
#include "model/Constants.h"
#include "model/QuestionsContainer.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "scenes/Scenes.h"

namespace {
constexpr float Frame = 1.0f / 60.0f;

// The game scene opened on the first question, after its first second.
class GameSceneRun {
public:
    GameSceneRun()
        : file_(std::filesystem::current_path() /
                ("picquiz-bench-scene-" + std::to_string(getpid()) + ".sqlite")) {
        engine::Debug::SetSink([](const std::string&) {});
        engine::Resources::SetRoot(PICQUIZ_RESOURCES_DIR);
        platform::sdl::InstallImageDecoder();
        std::filesystem::remove(file_);
        engine::Prefs::Install(platform::SqlitePreferenceStore::Open(file_));
        engine_ = std::make_unique<engine::Engine>();
        RegisterScenes(*engine_);
        engine_->LoadSceneNow("GameScreenTheme");
        Frames(60);
    }
    ~GameSceneRun() {
        engine_.reset();
        std::filesystem::remove(file_);
    }
    GameSceneRun(const GameSceneRun&) = delete;
    GameSceneRun& operator=(const GameSceneRun&) = delete;

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine_->Step(Frame);
        }
    }
    engine::Engine& Engine() { return *engine_; }
    ThemeGameSceneController& Controller() {
        return *engine_->FindObjectOfType<ThemeGameSceneController>();
    }

private:
    engine::Context context_;
    std::filesystem::path file_;
    std::unique_ptr<engine::Engine> engine_;
};

void BM_GameSceneFrameLogic(benchmark::State& state) {
    GameSceneRun run;
    for (auto _ : state) {
        run.Engine().Step(Frame);
    }
}
BENCHMARK(BM_GameSceneFrameLogic)->Unit(benchmark::kMicrosecond);

// Each iteration sets up the next question of the catalogue (all of them in turn) as the result
// dialog's next button does: the words, the picture read and decoded from its JPEG (pictures are
// not cached), the slots and tiles copied from their templates, the hints; then the frame in
// which the new objects start and the old ones go. Moving the progress on is not measured.
void BM_QuestionSetup(benchmark::State& state) {
    GameSceneRun run;
    ThemeGameSceneController& controller = run.Controller();
    const auto progress = PrefHashedValContainer::GetInt(Constants::PrefLastQuestion);
    const auto count = static_cast<std::int32_t>(QuestionsContainer::GetQuestions()->size());
    std::int32_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        next = (next + 1) % count;
        progress->SetValue(next);
        state.ResumeTiming();
        controller.Next();
        run.Engine().Step(Frame);
    }
}
BENCHMARK(BM_QuestionSetup)->Unit(benchmark::kMillisecond);

// The same, and the first frame of the new question drawn by the software renderer: what the
// renderer first does with a new picture (its texture) is part of showing a question.
void BM_QuestionSetupAndFirstFrame(benchmark::State& state) {
    GameSceneRun run;
    platform::sdl::SdlBackend backend(platform::sdl::SdlBackend::Options{true});
    backend.Render(run.Engine());
    ThemeGameSceneController& controller = run.Controller();
    const auto progress = PrefHashedValContainer::GetInt(Constants::PrefLastQuestion);
    const auto count = static_cast<std::int32_t>(QuestionsContainer::GetQuestions()->size());
    std::int32_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        next = (next + 1) % count;
        progress->SetValue(next);
        state.ResumeTiming();
        controller.Next();
        run.Engine().Step(Frame);
        backend.Render(run.Engine());
    }
}
BENCHMARK(BM_QuestionSetupAndFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
