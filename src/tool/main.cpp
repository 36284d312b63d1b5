/*
 * Runs one tool command: the arguments after the program name go to Dispatch, whose result is the
 * exit code.
 */
#include <string>
#include <vector>

#include "engine/Context.h"
#include "engine/Resources.h"
#include "tool/ToolCommand.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const engine::Context context;
    engine::Resources::SetRoot(PICQUIZ_RESOURCES_DIR);
    return ToolCommand::Dispatch(args);
}
