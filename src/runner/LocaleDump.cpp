/*
 * Asks for the locale at each dump, not at registration, so a later change shows.
 */
#include "runner/LocaleDump.h"

#include <nlohmann/json.hpp>

#include "engine/ScriptHooks.h"
#include "localization/LocaleHelper.h"

void RegisterLocaleDump() {
    ScriptHooks::AddDumpExtender(
        [](nlohmann::json& dump) { dump["locale"] = LocaleHelper::GetCurrentLocale(); });
}
