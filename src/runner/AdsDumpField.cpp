/*
 * Registers a dump extender that looks up the engine and its HouseAds object afresh at each dump,
 * so it holds no pointer between dumps.
 */
#include "runner/AdsDumpField.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/ScriptHooks.h"
#include "services/HouseAds.h"

void AddAdsDumpField() {
    ScriptHooks::AddDumpExtender([](nlohmann::json& dump) {
        // Without an engine or a HouseAds object the field "ad" is left out altogether, not
        // written as null.
        if (!engine::Engine::Exists()) {
            return;
        }
        const auto* ads = engine::Engine::Current().FindObjectOfType<HouseAds>();
        if (!ads) {
            return;
        }
        // Hundredths are enough to read a countdown and keep the line stable.
        const double secondsLeft = std::round(ads->CountdownSecondsLeft() * 100.0) / 100.0;
        dump["ad"] = {{"overlay", ads->VideoShowing()},
                      {"secondsLeft", secondsLeft},
                      {"videoLoaded", ads->VideoLoaded()},
                      {"banner", ads->BannerShown()}};
    });
}
