#include "engine/Backend.h"

#include "engine/Engine.h"

namespace engine {

void Backend::Render(const Engine& engine) {
    BuildDrawList(engine, list_);
    Draw(list_);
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
