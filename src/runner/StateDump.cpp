#include "runner/StateDump.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/DrawList.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ScriptHooks.h"
#include "engine/Ui.h"

namespace {
// The window of the default size: the frame exactly, 540x960 pixels.
constexpr float WindowWidth = 540.0f;
constexpr float WindowHeight = 960.0f;
constexpr float PixelsPerUnit = WindowHeight / engine::ViewHeightUnits;

engine::Vec2 ToWindowPixels(engine::Vec2 world) {
    return {WindowWidth * 0.5f + world.x * PixelsPerUnit,
            WindowHeight * 0.5f - world.y * PixelsPerUnit};
}

// The object's rectangle in pixels of a window of the default size, from its top left, edges
// rounded to whole pixels: where a person (or xdotool) clicks on it.
nlohmann::json WindowRect(const engine::GameObject& object) {
    const engine::Rect world = object.WorldRect();
    const engine::Vec2 topLeft = ToWindowPixels({world.x, world.y + world.height});
    const engine::Vec2 bottomRight = ToWindowPixels({world.x + world.width, world.y});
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
