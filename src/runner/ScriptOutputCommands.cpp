// The script commands that write out what the game shows: dump, screenshot FILE.
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "runner/ScriptCommand.h"
#include "runner/ScriptRunner.h"
#include "runner/ScriptText.h"
#include "runner/StateDump.h"

namespace {
int Dump(ScriptRunner& runner, std::ostream& out, std::string& error) {
    // Texts that are not UTF-8 must not break the line: they print with replacement marks.
    out << DumpState(runner.Engine()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
        << '\n';
    // Flushing before the test brings out a write error that buffering could still hide, so the
    // failure is reported on this dump's line and not on a later one.
    out.flush();
    if (!out) {
        error = "cannot write the dump";
        return ScriptRunner::OutputFailed;
    }
    return 0;
}

// A missing backend is the script's mistake and gives BadLine (2); a file that cannot be saved
// gives OutputFailed (1).
int Screenshot(ScriptRunner& runner, const std::string& file, std::string& error) {
    engine::Backend* backend = runner.Backend();
    if (!backend) {
        error = "screenshot needs a renderer";
        return ScriptRunner::BadLine;
    }
    // Frames steps the game without drawing, so the current state has to be rendered here or the
    // picture would not show it.
    backend->Render(runner.Engine());
    if (!backend->SaveScreenshot(file)) {
        error = "cannot write the screenshot " + script_text::Quote(file);
        return ScriptRunner::OutputFailed;
    }
    return 0;
}

// With `argument` empty, ScriptRunner::Execute refuses `dump x` beforehand, so the lambda can
// ignore its argument.
const ScriptCommand::Registration dump({
    .name = "dump",
    .argument = {},
    .needs = {},
    .run = [](ScriptRunner& runner, const std::string&, std::ostream& out,
              std::string& error) { return Dump(runner, out, error); },
});

const ScriptCommand::Registration screenshot({
    .name = "screenshot",
    .argument = "FILE",
    .needs = "a file name",
    .run = [](ScriptRunner& runner, const std::string& argument, std::ostream&,
              std::string& error) { return Screenshot(runner, argument, error); },
});
}  // namespace
