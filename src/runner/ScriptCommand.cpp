/*
 * Keeps the script commands in one list for the whole process, filled by static registrations and
 * searched by name. Pointers handed out lead into that vector, so they hold only until another
 * command is registered.
 */
#include "runner/ScriptCommand.h"

#include <algorithm>
#include <utility>

namespace {
std::vector<ScriptCommand>& Registry() {
    // Built on first use, so a registration in another source file works whatever order the
    // statics are initialised in.
    static std::vector<ScriptCommand> commands;
    return commands;
}
}  // namespace

ScriptCommand::Registration::Registration(ScriptCommand command) {
    Registry().push_back(std::move(command));
}

const ScriptCommand* ScriptCommand::Find(const std::string& name) {
    // With two commands of one name, the one registered first is found.
    for (const ScriptCommand& command : Registry()) {
        if (command.name == name) {
            return &command;
        }
    }
    return nullptr;
}

std::vector<const ScriptCommand*> ScriptCommand::All() {
    std::vector<const ScriptCommand*> all;
    for (const ScriptCommand& command : Registry()) {
        all.push_back(&command);
    }
    // Registration order depends on the build, so sorting keeps the usage line steady.
    std::sort(all.begin(), all.end(),
              [](const ScriptCommand* a, const ScriptCommand* b) { return a->name < b->name; });
    return all;
}

std::string ScriptCommand::Usage() {
    std::string usage;
    for (const ScriptCommand* command : All()) {
        usage += (usage.empty() ? "" : " | ") + command->name +
                 (command->argument.empty() ? "" : " " + command->argument);
    }
    return usage;
}
