#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The game binary: reads the options (the arguments after the program name), starts the
// platform, the saved state and the first scene, then runs the window loop, a headless loop
// or a script. `out` takes the script's dumps and --help, `err` the errors. Returns the exit
// status: 0, 1 when the game cannot start, 2 for bad options or a bad script line.
int GameMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
