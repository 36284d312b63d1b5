#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class ScriptRunner;

// A command of the headless script runner. Each command file registers itself with a static
// ScriptCommand::Registration, so adding a command touches no other file.
struct ScriptCommand {
    // Runs the command with the rest of its line: 0, or the status it fails with
    // (ScriptRunner::BadLine, ScriptRunner::OutputFailed), saying why in `error`.
    using Run = std::function<int(ScriptRunner& runner, const std::string& argument,
                                  std::ostream& out, std::string& error)>;

    std::string name;
    // The argument as the usage names it ("N", "PATH"); empty: the command takes none, and the
    // runner refuses one ("back takes no argument").
    std::string argument;
    // What the argument is, when the runner is to refuse a line without it ("tap needs an object
    // path"); empty: the command checks its argument itself.
    std::string needs;
    Run run;

    struct Registration {
        explicit Registration(ScriptCommand command);
    };

    // The command of that name; none when there is none.
    static const ScriptCommand* Find(const std::string& name);
    // Every command, by name.
    static std::vector<const ScriptCommand*> All();
    // One line of every command with its argument: "back | dump | frames N | ...".
    static std::string Usage();
};
