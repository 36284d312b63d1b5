#pragma once

#include <functional>
#include <string>
#include <vector>

// A subcommand of picquiz-tool. Each command file registers itself with a static
// ToolCommand::Registration, so adding a command touches no other file.
struct ToolCommand {
    using Run = std::function<int(const std::vector<std::string>& args)>;

    std::string name;
    std::string usage;  // one line: arguments and what it does
    Run run;

    struct Registration {
        Registration(std::string name, std::string usage, Run run);
    };

    static const std::vector<ToolCommand>& All();

    // Runs the command that `args` names (the tool's arguments without the program name) in an
    // engine context of its own, which starts from the caller's resources root, and returns the
    // exit status: the command's own, 1 when it threw or its output could not be written (the
    // message goes to stderr), 2 with the usage for no command or an unknown one.
    static int Dispatch(const std::vector<std::string>& args);
};
