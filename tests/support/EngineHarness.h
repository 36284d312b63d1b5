#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PreferenceStore.h"

class DialogContainer;

namespace testing_support {

// A running engine with no window for tests, in an engine context of its own (so every
// process-wide table of the game starts empty and goes with it): a fixed frame step, a fake UTC
// clock, a seeded random generator, a fresh in-memory preference store, captured log lines and
// resources rooted at the project's resources/ folder.
class EngineHarness {
public:
    static constexpr float DefaultStep = 1.0f / 60.0f;
    // 2026-01-04 08:00:00 UTC in ticks.
    static constexpr std::int64_t DefaultNowTicks = 639'031'104'000'000'000;

    explicit EngineHarness(float frameStep = DefaultStep);
    ~EngineHarness();
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    engine::Engine& Engine() { return *engine_; }
    // Ends the engine, with every scene and object it holds, and returns how many objects of
    // this run still live: 0 unless something leaked. Nothing else of the harness works after.
    std::size_t EndEngine();
    engine::MemoryPreferenceStore& Prefs() { return *prefs_; }

    // --- frames and time
    void Frames(int count = 1);
    // Runs frames until at least `seconds` of game time have passed.
    void Wait(float seconds);
    float Step() const { return step_; }
    void SetStep(float step) { step_ = step; }
    // The fake clock: it moves with the frames (by the frame step) and on request.
    std::int64_t NowTicks() const { return *now_; }
    void SetNowTicks(std::int64_t ticks) { *now_ = ticks; }
    void AdvanceClock(std::int64_t ticks) { *now_ += ticks; }

    // --- objects (a path, the only active object so named, or NAME#K)
    engine::GameObject* TryFind(const std::string& query) const;
    engine::GameObject& Find(const std::string& query) const;
    // Pointer down, up and click at the centre of the object, then one frame.
    void Tap(const std::string& query);
    void Tap(const engine::GameObject& object);
    void TapAt(float x, float y);
    void PressBack();
    std::string TextOf(const std::string& query) const;
    bool IsActive(const std::string& query) const { return TryFind(query) != nullptr; }

    // --- dialogs of the loaded scenes' container
    // The open dialogs by class name, oldest first; empty when the scenes have no container.
    std::vector<std::string> DialogStack() const;
    // The text of the toast on screen, if one is.
    std::optional<std::string> ToastText() const;
    // The container; throws when the loaded scenes have none.
    ::DialogContainer& Dialogs() const;

    // --- log
    const std::vector<std::string>& LogLines() const { return *log_; }
    bool LogContains(const std::string& fragment) const;
    void ClearLog() { log_->clear(); }

private:
    engine::Context context_;  // first: it goes last
    std::unique_ptr<engine::Engine> engine_;
    engine::MemoryPreferenceStore* prefs_ = nullptr;
    std::shared_ptr<std::int64_t> now_;
    std::shared_ptr<std::vector<std::string>> log_;
    float step_;
};

}  // namespace testing_support
