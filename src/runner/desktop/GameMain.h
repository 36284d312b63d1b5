#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The game binary on a desktop: reads the options (the arguments after the program name), then
// starts in three steps (platform, services, game) and runs the window loop, or plays a script.
// `out` takes the script's dumps and --help, `err` the errors. Returns the exit status: 0, 1
// when the game cannot start, 2 for bad options or a bad script line.
int GameMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
