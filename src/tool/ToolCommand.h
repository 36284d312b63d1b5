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
};
