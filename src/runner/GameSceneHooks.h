#pragma once

// Registers what the game scene adds to the headless runner: the dump fields `question`,
// `money`, `slots` and `pool`, those of PlayDumpFields.h (`hints`, `openWord`, `result`), and
// the letter tapper behind `type`. Once per run (engine context).
void RegisterGameSceneHooks();
