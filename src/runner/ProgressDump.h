#pragma once

// Adds "progress" to the script command `dump`: {"question": the protected last_question,
// "money": the protected coin balance}, each null when its stored pair fails the hash check
// (the dump reads without the check's side effect). Once per run (engine context).
void RegisterProgressDump();
