#include "tool/ToolCommand.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <utility>

#include "engine/Context.h"
#include "engine/Resources.h"

namespace {
std::vector<ToolCommand>& Registry() {
    static std::vector<ToolCommand> commands;
    return commands;
}

int Usage() {
    std::fprintf(stderr, "usage: picquiz-tool COMMAND [ARGS...]\n\ncommands:\n");
    auto commands = ToolCommand::All();
    std::sort(commands.begin(), commands.end(),
              [](const ToolCommand& a, const ToolCommand& b) { return a.name < b.name; });
    for (const auto& command : commands) {
        std::fprintf(stderr, "  %s %s\n", command.name.c_str(), command.usage.c_str());
    }
    return 2;
}
}  // namespace

ToolCommand::Registration::Registration(std::string name, std::string usage, Run run) {
    Registry().push_back(ToolCommand{std::move(name), std::move(usage), std::move(run)});
}

const std::vector<ToolCommand>& ToolCommand::All() {
    return Registry();
}

int ToolCommand::Dispatch(const std::vector<std::string>& args) {
    if (args.empty()) {
        return Usage();
    }
    const std::string& name = args[0];
    const std::vector<std::string> commandArgs(args.begin() + 1, args.end());
    for (const auto& command : All()) {
        if (command.name == name) {
            // Each command is a run of its own: what it installs (a store, a resources root, the
            // tables it loads) ends with it. It starts from the caller's resources root.
            const auto root = engine::Context::TryCurrent() ? engine::Resources::Root()
                                                            : std::filesystem::path("resources");
            const engine::Context run;
            engine::Resources::SetRoot(root);
            int status = 1;
            try {
                status = command.run(commandArgs);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "picquiz-tool %s: %s\n", name.c_str(), e.what());
            }
            // What a command printed reaches its file only now: a full disk shows here, and a
            // backup that was not written must not exit 0.
            errno = 0;
            if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
                std::fprintf(stderr, "picquiz-tool %s: cannot write the output%s%s\n", name.c_str(),
                             errno ? ": " : "", errno ? std::strerror(errno) : "");
                std::clearerr(stdout);
                return 1;
            }
            return status;
        }
    }
    std::fprintf(stderr, "picquiz-tool: unknown command '%s'\n", name.c_str());
    return Usage();
}
