#include "runner/StateDump.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ScriptHooks.h"
#include "engine/Ui.h"

nlohmann::json DumpState(const engine::Engine& engine) {
    nlohmann::json dump;
    dump["scene"] = engine.ActiveScene() ? engine.ActiveScene()->Name() : std::string();
    auto objects = nlohmann::json::array();
    engine.VisitObjects(false, [&](const engine::GameObject& object) {
        nlohmann::json entry{{"name", object.Name()}, {"path", object.Path()}};
        if (const auto* text = object.GetComponent<engine::TextView>()) {
            entry["text"] = text->Text();
        }
        objects.push_back(std::move(entry));
        return true;
    });
    dump["objects"] = std::move(objects);
    ScriptHooks::ExtendDump(dump);
    return dump;
}
