#include "support/EngineHarness.h"

#include <stdexcept>

#include "dialogs/DialogContainer.h"
#include "engine/Application.h"
#include "engine/ContextParts.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ObjectLookup.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#if defined(__EMSCRIPTEN__)
#include "platform/web/WebImageDecoder.h"
#else
#include "platform/sdl/SdlImageDecoder.h"
#endif

namespace testing_support {

EngineHarness::EngineHarness(float frameStep)
    : now_(std::make_shared<std::int64_t>(DefaultNowTicks)),
      log_(std::make_shared<std::vector<std::string>>()),
      step_(frameStep) {
    auto prefs = std::make_unique<engine::MemoryPreferenceStore>();
    prefs_ = prefs.get();
    engine::Prefs::Install(std::move(prefs));
    engine::Time::SetUtcNowSource([now = now_] { return *now; });
    engine::Random::Seed(12345);
    engine::Resources::SetRoot(PICQUIZ_RESOURCES_DIR);
    engine::Application::SetUrlOpener([](const std::string&) {});
#if defined(__EMSCRIPTEN__)
    platform::web::InstallImageDecoder();
#else
    platform::sdl::InstallImageDecoder();
#endif
    engine::Debug::SetSink([log = log_](const std::string& line) { log->push_back(line); });
    engine_ = std::make_unique<engine::Engine>();
}

EngineHarness::~EngineHarness() = default;

std::size_t EngineHarness::EndEngine() {
    engine_.reset();
    return engine::Context::Current().Objects().live;
}

void EngineHarness::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        *now_ += static_cast<std::int64_t>(static_cast<double>(step_) * engine::TicksPerSecond);
        engine_->Step(step_);
    }
}

void EngineHarness::Wait(float seconds) {
    const double until = engine::Time::GameTime() + static_cast<double>(seconds);
    while (engine::Time::GameTime() < until - 1e-9) {
        Frames(1);
    }
}

engine::GameObject* EngineHarness::TryFind(const std::string& query) const {
    return engine::FindActiveObject(*engine_, query);
}

engine::GameObject& EngineHarness::Find(const std::string& query) const {
    std::string error;
    engine::GameObject* found = engine::FindActiveObject(*engine_, query, &error);
    if (!found) {
        throw std::runtime_error(error);
    }
    return *found;
}

void EngineHarness::Tap(const std::string& query) {
    Tap(Find(query));
}

void EngineHarness::Tap(const engine::GameObject& object) {
    const engine::Rect rect = object.WorldRect();
    TapAt(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

void EngineHarness::TapAt(float x, float y) {
    engine::Input::QueuePointer(engine::PointerPhase::Down, {x, y});
    engine::Input::QueuePointer(engine::PointerPhase::Up, {x, y});
    Frames(1);
}

void EngineHarness::PressBack() {
    engine::Input::PressKey(engine::Key::Escape);
    engine::Input::ReleaseKey(engine::Key::Escape);
    Frames(1);
}

std::string EngineHarness::TextOf(const std::string& query) const {
    const auto* text = Find(query).GetComponent<engine::TextView>();
    if (!text) {
        throw std::runtime_error("'" + query + "' has no text view");
    }
    return text->Text();
}

std::vector<std::string> EngineHarness::DialogStack() const {
    DialogContainer* container = DialogContainer::Find();
    return container ? container->ActiveDialogNames() : std::vector<std::string>();
}

std::optional<std::string> EngineHarness::ToastText() const {
    DialogContainer* container = DialogContainer::Find();
    return container ? container->ToastText() : std::nullopt;
}

DialogContainer& EngineHarness::Dialogs() const {
    DialogContainer* container = DialogContainer::Find();
    if (!container) {
        throw std::runtime_error("the loaded scenes have no dialog container");
    }
    return *container;
}

bool EngineHarness::LogContains(const std::string& fragment) const {
    for (const auto& line : *log_) {
        if (line.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace testing_support
