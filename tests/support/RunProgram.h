#pragma once

#include <string>
#include <vector>

namespace testing_support {

// What a program printed and how it ended.
struct ProgramRun {
    int status = -1;  // the exit status, or 128 + the number of the signal that ended it
    std::string out;
    std::string err;
};

// Runs a program with its arguments (argv[0] is looked up on PATH when it has no '/'), with
// this process's environment and nothing on its input, and waits for it. Throws
// std::runtime_error when it cannot be started.
ProgramRun RunProgram(const std::vector<std::string>& argv);

}  // namespace testing_support
