/*
 * Checks that the engine's global-looking state, such as preferences, random numbers, input, time
 * and objects, belongs to the current context. Contexts nest: a new one hides the one before it,
 * and destroying it brings the earlier one back unchanged. An Engine joins the current context or
 * makes one if there is none, and a context takes only one engine. Object access and context state
 * are refused on other threads, while logging is not.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/ScriptHooks.h"
#include "engine/Sprite.h"
#include "engine/Time.h"

namespace {

// A type the engine knows nothing of, to show that ContextState keeps one value for each context
// and starts it at its default, here 0.
struct Counter {
    int value = 0;
};

// What a run leaves behind in every part of its context, and what a new one must show instead.
TEST(ContextTest, ANewContextStartsEveryPartClean) {
    int firstDraw = 0;
    {
        // Ends with this block, after the engine declared below it, so no context is current when
        // the second one is made.
        engine::Context first;
        engine::Random::Seed(99);
        // Drawn right after seeding, so the same seed must give the same number in the next
        // context, whatever was drawn or seeded before.
        firstDraw = engine::Random::Range(0, 1'000'000);
        engine::Prefs::Store().SetInt("money_v", 5);
        engine::Resources::SetRoot("/somewhere");
        engine::Application::SetSystemLanguage(engine::SystemLanguage::Russian);
        engine::Application::Quit();
        engine::Input::PressKey(engine::Key::Escape);
        engine::Input::QueuePointer(engine::PointerPhase::Down, {1.0f, 2.0f});
        engine::Time::SetUtcNowSource([] { return std::int64_t{42}; });
        engine::Sprites::SetDecoder(
            [](const std::vector<std::uint8_t>&, std::string&) { return engine::Image{}; });
        engine::Debug::SetSink([](const std::string&) {});
        ScriptHooks::AddDumpExtender([](nlohmann::json&) {});
        engine::ContextState<Counter>().value = 7;
        engine::Engine engine;
        engine.RegisterScene("S", [](engine::Scene&) {});
        engine.LoadSceneNow("S");
        engine.Step(0.5f);
        // Shows that time really moved here; otherwise the 0.0 expected of the second context
        // would prove nothing.
        EXPECT_DOUBLE_EQ(engine::Time::GameTime(), 0.5);
    }
    engine::Context second;
    engine::Random::Seed(99);
    EXPECT_EQ(engine::Random::Range(0, 1'000'000), firstDraw) << "the seed is the run's";
    EXPECT_FALSE(engine::Prefs::Store().HasKey("money_v"));
    EXPECT_EQ(engine::Resources::Root(), "resources");
    EXPECT_EQ(engine::Application::GetSystemLanguage(), engine::SystemLanguage::English);
    EXPECT_FALSE(engine::Application::QuitRequested());
    EXPECT_FALSE(engine::Input::GetKeyDown(engine::Key::Escape));
    EXPECT_TRUE(engine::Input::TakePointerEvents().empty());
    // A clock source left over from the first context would still answer 42.
    EXPECT_NE(engine::Time::UtcNowTicks(), 42);
    EXPECT_DOUBLE_EQ(engine::Time::GameTime(), 0.0);
    EXPECT_FALSE(engine::Sprites::HasDecoder());
    EXPECT_EQ(engine::ContextState<Counter>().value, 0);
    nlohmann::json dump = nlohmann::json::object();
    ScriptHooks::ExtendDump(dump);
    EXPECT_TRUE(dump.empty());
    EXPECT_FALSE(engine::Engine::Exists());
}

TEST(ContextTest, WithoutAContextTheEntryPointsSaySoAndTheLogStillWrites) {
    // The rest holds only with no context current, so a context left behind by another test must
    // stop this one here.
    ASSERT_EQ(engine::Context::TryCurrent(), nullptr);
    EXPECT_THROW(engine::Prefs::Store(), std::logic_error);
    EXPECT_THROW(engine::Random::Range(0, 2), std::logic_error);
    EXPECT_THROW(engine::Engine::Current(), std::logic_error);
    // Questions with a natural answer do not throw: without a context there is no engine and no
    // object is alive.
    EXPECT_FALSE(engine::Engine::Exists());
    EXPECT_FALSE(engine::Object::IsAlive({1, 1, 1}));
    EXPECT_NO_THROW(engine::Debug::Log("[ContextTest] to standard error"));
    // With no context to hold a replaced clock, the time must still be a real one, later than the
    // Unix epoch.
    EXPECT_GT(engine::Time::UtcNowTicks(), engine::UnixEpochTicks);
}

TEST(ContextTest, OneEngineAContextAndANestedContextRunsAnotherOne) {
    engine::Engine outer;  // makes a context of its own
    outer.RegisterScene("Outer", [](engine::Scene&) { engine::CreateObject("outerObject"); });
    outer.LoadSceneNow("Outer");
    // The outer engine already occupies the current context, so a second one is refused until a
    // nested context is made.
    EXPECT_THROW(engine::Engine second, std::logic_error);
    // The handle looks its object up in the current context each time it is tested, so it reads as
    // empty inside the nested one and as valid again afterwards.
    const engine::Handle<engine::GameObject> outerObject(outer.ActiveScene()->Find("outerObject"));
    engine::Prefs::Store().SetInt("coins", 1);
    {
        engine::Context nested;
        EXPECT_FALSE(engine::Engine::Exists());
        EXPECT_FALSE(outerObject) << "another context's objects read as gone";
        EXPECT_FALSE(engine::Prefs::Store().HasKey("coins"));
        // Joins `nested` instead of making a context, and is destroyed before it, being declared
        // later.
        engine::Engine inner;
        inner.RegisterScene("Inner", [](engine::Scene&) { engine::CreateObject("innerObject"); });
        inner.LoadSceneNow("Inner");
        // Moves only the nested clock by 1.0; the outer one must still read 0.0 at the end.
        inner.Step(1.0f);
        EXPECT_EQ(&engine::Engine::Current(), &inner);
        EXPECT_NE(inner.ActiveScene()->Find("innerObject"), nullptr);
    }
    EXPECT_EQ(&engine::Engine::Current(), &outer);
    EXPECT_TRUE(outerObject);
    EXPECT_EQ(engine::Prefs::Store().GetInt("coins", 0), 1);
    EXPECT_DOUBLE_EQ(engine::Time::GameTime(), 0.0) << "the inner engine's frames were its own";
}

TEST(ContextTest, TheObjectRegistryIsForTheMainThreadOnly) {
    engine::Engine engine;
    engine.RegisterScene("S", [](engine::Scene&) { engine::CreateObject("object"); });
    engine.LoadSceneNow("S");
    const engine::Handle<engine::GameObject> object(engine.ActiveScene()->Find("object"));
    // Filled on the worker and read after join, so the two threads never use it at the same time.
    std::vector<std::string> errors;
    std::thread([&] {
        // Looking up a handle, making an object and reading context state are each tried on their
        // own, so one exception does not hide the others. An attempt that gets through leaves "no
        // error", which then fails the search for the message.
        for (const auto& attempt : std::vector<std::function<void()>>{
                 [&] { (void)object.Get(); },
                 [&] { engine::GameObject stray("stray"); },
                 [&] { engine::ContextState<Counter>(); },
             }) {
            try {
                attempt();
                errors.emplace_back("no error");
            } catch (const std::logic_error& e) {
                errors.emplace_back(e.what());
            }
        }
        engine::Debug::Log("[ContextTest] a log line from a worker is fine");
    }).join();
    ASSERT_EQ(errors.size(), 3u);
    for (const auto& error : errors) {
        EXPECT_NE(error.find("main thread only"), std::string::npos) << error;
    }
    // The refused attempts must not have harmed the object, which the main thread still reaches.
    EXPECT_TRUE(object);
}

}  // namespace
