#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PreferenceStore.h"
#include "engine/Time.h"
#include "model/IQuestionLoader.h"
#include "model/JsonFileQuestionLoader.h"
#include "model/QuestionsContainer.h"
#include "platform/null/NullBackend.h"
#include "runner/FrameRunner.h"
#include "runner/GameStart.h"
#include "services/MemoryCloudBackend.h"
#include "support/ScopedTempDir.h"
#include "widgets/Moving.h"

namespace {
namespace fs = std::filesystem;

// The catalogue of the resources folder, counting how often it is read.
class CountingLoader final : public IQuestionLoader {
public:
    explicit CountingLoader(int& reads) : reads_(reads) {}
    std::vector<Question> LoadQuestions() override {
        ++reads_;
        return JsonFileQuestionLoader().LoadQuestions();
    }

private:
    int& reads_;
};

// A host of its own, as a browser page is: no SDL, no SQLite, nothing but what it supplies.
Platform NullPlatform(platform::NullBackend*& backend) {
    Platform platform;
    auto null = std::make_unique<platform::NullBackend>();
    backend = null.get();
    platform.backend = std::move(null);
    platform.store = std::make_unique<engine::MemoryPreferenceStore>();
    platform.cloud = std::make_unique<MemoryCloudBackend>();
    platform.playerId = "host";
    platform.language = engine::SystemLanguage::English;
    return platform;
}

TEST(GameRunTest, AHostOfItsOwnStartsTheGameAndItsCatalogueIsReadOnce) {
    GameRun run;
    int reads = 0;
    QuestionsContainer::SetQuestionLoader(std::make_unique<CountingLoader>(reads));
    UseResources(PICQUIZ_RESOURCES_DIR);
    EXPECT_EQ(reads, 1) << "the start proves the catalogue by reading it";
    platform::NullBackend* backend = nullptr;
    run.Start(NullPlatform(backend), GameSettings{.seed = 3});
    ASSERT_NE(run.Engine().ActiveScene(), nullptr);
    EXPECT_EQ(run.Engine().ActiveScene()->Name(), "MainMenu");

    // The menu, then the game scene's first question, without a thread and without a window.
    FrameRunner frames(run.Engine(), &run.Backend());
    frames.Frame(0.1f);
    const engine::GameObject* play = nullptr;
    run.Engine().VisitObjects(false, [&](const engine::GameObject& object) {
        play = object.Name() == "playButton" ? &object : play;
        return true;
    });
    ASSERT_NE(play, nullptr);
    const engine::Rect rect = play->WorldRect();
    const engine::Vec2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    engine::Input::QueuePointer(engine::PointerPhase::Down, centre);
    engine::Input::QueuePointer(engine::PointerPhase::Up, centre);
    for (int i = 0; i < 30; ++i) {
        frames.Frame(0.1f);
    }
    EXPECT_EQ(run.Engine().ActiveScene()->Name(), "GameScreenTheme");
    EXPECT_EQ(reads, 1) << "the scenes play on the catalogue the start read";
    EXPECT_EQ(frames.FramesRun(), 31);
    EXPECT_EQ(backend->PresentedFrames(), frames.FramesShown());
    EXPECT_LT(frames.FramesShown(), 31) << "frames like the one on the screen are not shown";
}

TEST(GameRunTest, UseResourcesRefusesAFolderWithoutACatalogueAndSetsNothing) {
    const testing_support::ScopedTempDir dir("picquiz-run");
    const engine::Context run;
    EXPECT_THROW(UseResources(dir / "missing"), std::runtime_error);
    try {
        UseResources(dir.Path());
        FAIL() << "an empty folder has no catalogue";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(
            std::string(e.what()).rfind(
                "the resources folder '" + dir.Path().string() + "' has no usable catalogue: ", 0),
            0u)
            << e.what();
    }
}

// One frame is one call, whatever the host: poll, step, draw, present.
TEST(FrameRunnerTest, AFrameStepsDrawsAndPresentsAndAStepOnlyMovesTheGame) {
    GameRun run;
    UseResources(PICQUIZ_RESOURCES_DIR);
    platform::NullBackend* backend = nullptr;
    run.Start(NullPlatform(backend), {});
    FrameRunner frames(run.Engine(), &run.Backend());

    const double start = engine::Time::GameTime();
    frames.Frame(0.25f);
    EXPECT_DOUBLE_EQ(engine::Time::GameTime() - start, 0.25);
    EXPECT_EQ(backend->RenderedFrames(), 1);
    EXPECT_EQ(backend->PresentedFrames(), 1);
    EXPECT_FALSE(backend->LastFrame().Empty());
    frames.Step(0.5f);
    EXPECT_DOUBLE_EQ(engine::Time::GameTime() - start, 0.75);
    EXPECT_EQ(backend->PresentedFrames(), 1) << "a step draws nothing";
    EXPECT_EQ(frames.FramesShown(), 1);
    EXPECT_EQ(frames.SecondsUntilDue(), 0.0) << "a frame that showed a change";
    EXPECT_FALSE(frames.QuitRequested());
    // The banner has come: it is shown. The same picture again is neither drawn nor presented,
    // and the host may then wait for input.
    frames.Frame(0.1f);
    EXPECT_EQ(backend->PresentedFrames(), 2);
    frames.Frame(0.1f);
    EXPECT_EQ(backend->PresentedFrames(), 2);
    EXPECT_EQ(frames.FramesRun(), 3);
    EXPECT_EQ(frames.FramesShown(), 2);
    EXPECT_GT(frames.SecondsUntilDue(), 0.0);
    EXPECT_EQ(frames.SecondsUntilDue(), run.Engine().SecondsUntilWork());

    // Timed by the clock: the first frame moves nothing; while the game moves, a stall moves it
    // on by at most the longest step; while it stands still, by the wait it allowed.
    FrameRunner timed(run.Engine(), &run.Backend());
    engine::GameObject& mover = engine::CreateObject("mover");
    mover.AddComponent<Moving>().MoveTo(5.0f, 0.0f, 10.0f);
    double before = engine::Time::GameTime();
    timed.Frame();
    EXPECT_DOUBLE_EQ(engine::Time::GameTime(), before);
    ASSERT_EQ(timed.SecondsUntilDue(), 0.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    timed.Frame();
    EXPECT_NEAR(engine::Time::GameTime() - before, FrameRunner::MaxStepSeconds, 1e-6);
    engine::Destroy(mover);
    while (timed.SecondsUntilDue() == 0.0) {
        timed.Frame(0.1f);
    }
    const double allowed = timed.SecondsUntilDue();
    ASSERT_GT(allowed, 0.15);
    before = engine::Time::GameTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    timed.Frame();
    EXPECT_GE(engine::Time::GameTime() - before, 0.15 - 1e-6);
    EXPECT_LE(engine::Time::GameTime() - before, allowed + 1e-6);
}
}  // namespace
