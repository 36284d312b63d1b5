#pragma once

#include <string>

namespace engine {
class PreferenceStoreError;
}

// A write of the player's progress (an answer's outcome, a skip, the starting coins) that the
// store refused: logged with `where` and the store's words, and the player told the cause in a
// toast, a full disk by name.
void ShowOutcomeNotSaved(const std::string& where, const engine::PreferenceStoreError& error);
