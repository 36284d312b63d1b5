#pragma once

// Registers what the game scene adds to the headless runner: the dump fields `question`,
// `money`, `slots` and `pool`, and the letter tapper behind `type`. Safe to call more than once.
void RegisterGameSceneHooks();
