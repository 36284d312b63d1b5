#pragma once

#include <nlohmann/json_fwd.hpp>

// What the dump shows of play in the game scene beyond the question: `hints` (each hint's button
// and uses on this question), `openWord` (the open-word offer and its lock) and `result` (the
// result dialog on top, if one is open: its number, counter, tokens and, for a wrong answer,
// the skip offer). Fields are left out when the game scene is not loaded.
void DumpPlay(nlohmann::json& dump);
