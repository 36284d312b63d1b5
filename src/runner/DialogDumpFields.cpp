/*
 * Registers a dump extender that writes both fields at every dump: without a DialogContainer they
 * are an empty list and null, so a script can count on finding them.
 */
#include "runner/DialogDumpFields.h"

#include <nlohmann/json.hpp>

#include "dialogs/DialogContainer.h"
#include "engine/ScriptHooks.h"

void RegisterDialogDumpFields() {
    ScriptHooks::AddDumpExtender([](nlohmann::json& dump) {
        DialogContainer* container = DialogContainer::Find();
        dump["dialogs"] = container ? container->ActiveDialogNames() : std::vector<std::string>();
        const auto toast = container ? container->ToastText() : std::nullopt;
        dump["toast"] = toast ? nlohmann::json(*toast) : nlohmann::json(nullptr);
    });
}
