#include "engine/Backend.h"

#include "engine/Engine.h"

namespace engine {

void Backend::Render(const Engine& engine) {
    BuildDrawList(engine, list_);
    Draw(list_);
}

bool Backend::ShowFrame(const Engine& engine) {
    BuildDrawList(engine, list_);
    if (anyShown_ && list_ == shown_ && !NeedsRedraw()) {
        return false;
    }
    Draw(list_);
    Present();
    // Assigned, not swapped: both keep their storage.
    shown_ = list_;
    anyShown_ = true;
    ++framesShown_;
    return true;
}

void Backend::Render() {
    if (Engine::Exists()) {
        Render(Engine::Current());
    } else {
        list_.Clear();
        Draw(list_);
    }
}

}  // namespace engine
