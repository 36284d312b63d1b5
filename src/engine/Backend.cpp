#include "engine/Backend.h"

#include "engine/Engine.h"
#include "engine/Sprite.h"

namespace engine {

void Backend::Render(const Engine& engine) {
    // The pictures come from the art set that suits the output.
    Sprites::UseArtFor(OutputPixelsPerUnit());
    BuildDrawList(engine, list_);
    // The pictures it shows for the first time decode side by side.
    BeforeDecoding(list_);
    Sprites::DecodeFor(list_);
    Draw(list_);
}

bool Backend::ShowFrame(const Engine& engine) {
    Sprites::UseArtFor(OutputPixelsPerUnit());
    BuildDrawList(engine, list_);
    if (anyShown_ && list_ == shown_ && !NeedsRedraw()) {
        return false;
    }
    // The pictures it shows for the first time decode side by side.
    BeforeDecoding(list_);
    Sprites::DecodeFor(list_);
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
