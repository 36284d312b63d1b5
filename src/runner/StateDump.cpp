#include "runner/StateDump.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ScriptHooks.h"
#include "engine/Ui.h"
#include "platform/sdl/FrameTransform.h"

namespace {
// The object's rectangle in pixels of a window of the default size, from its top left, edges
// rounded to whole pixels: where a person (or xdotool) clicks on it.
nlohmann::json WindowRect(const engine::GameObject& object) {
    static const platform::sdl::FrameTransform window;
    const engine::Rect world = object.WorldRect();
    const engine::Vec2 topLeft = window.ToPixels({world.x, world.y + world.height});
    const engine::Vec2 bottomRight = window.ToPixels({world.x + world.width, world.y});
    const long left = std::lround(topLeft.x);
    const long top = std::lround(topLeft.y);
    return nlohmann::json::array(
        {left, top, std::lround(bottomRight.x) - left, std::lround(bottomRight.y) - top});
}
}  // namespace

nlohmann::json DumpState(const engine::Engine& engine) {
    nlohmann::json dump;
    dump["scene"] = engine.ActiveScene() ? engine.ActiveScene()->Name() : std::string();
    auto objects = nlohmann::json::array();
    engine.VisitObjects(false, [&](const engine::GameObject& object) {
        nlohmann::json entry{{"name", object.Name()}, {"path", object.Path()}};
        if (const auto* text = object.GetComponent<engine::TextView>()) {
            entry["text"] = text->Text();
        }
        // UI objects have a size; a plain holder of components has none.
        if (object.Width() != 0.0f && object.Height() != 0.0f) {
            entry["rect"] = WindowRect(object);
        }
        objects.push_back(std::move(entry));
        return true;
    });
    dump["objects"] = std::move(objects);
    ScriptHooks::ExtendDump(dump);
    return dump;
}
