/*
 * Reads the stored question number and balance afresh at each dump. Each value is judged on its
 * own, so one can be null while the other still shows.
 */
#include "runner/ProgressDump.h"

#include <nlohmann/json.hpp>

#include "data/PrefHashedValContainer.h"
#include "engine/ScriptHooks.h"
#include "model/Constants.h"
#include "model/MoneyHelper.h"

namespace {
nlohmann::json ValueOf(const char* prefName) {
    const auto value = PrefHashedValContainer::GetInt(prefName);
    // A default json is null, so an invalid value is not mistaken for a number.
    return value->IsValid() ? nlohmann::json(value->Value()) : nlohmann::json();
}
}  // namespace

void RegisterProgressDump() {
    ScriptHooks::AddDumpExtender([](nlohmann::json& dump) {
        dump["progress"] = {{"question", ValueOf(Constants::PrefLastQuestion)},
                            {"money", ValueOf(MoneyHelper::PrefMoney)}};
    });
}
