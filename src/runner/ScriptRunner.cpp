/*
 * Plays a script line by line. Run reads a line of bounded length, drops its comment and outer
 * blanks, splits it into command and argument, and passes both to Execute, which finds the command
 * and checks the argument against what the command declares. Commands call back into the same
 * runner to step frames, wait or quit. The first non-zero status ends the script and is returned;
 * a quit, by a command or by the game, ends it with 0.
 */
#include "runner/ScriptRunner.h"

#include <exception>
#include <istream>
#include <ostream>
#include <string_view>

#include "engine/Application.h"
#include "engine/Printable.h"
#include "engine/Time.h"
#include "runner/ScriptCommand.h"
#include "runner/ScriptText.h"

namespace {
using engine::Printable;
using script_text::IsBlank;
using script_text::Quote;

// Caps the whole message, exception text included, where a quoted piece of script is cut much
// sooner.
constexpr std::size_t MaxMessageBytes = 512;
constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// One line of the script without its line break; false at the end. A line longer than
// MaxLineBytes is not read on: `tooLong` says so.
bool ReadLine(std::istream& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    bool any = false;
    char c = 0;
    while (in.get(c)) {
        any = true;
        if (c == '\n') {
            return true;
        }
        // Tested before the append: a line of exactly 8192 bytes passes, and one more byte that is
        // not a line break makes it too long.
        if (line.size() == ScriptRunner::MaxLineBytes) {
            tooLong = true;
            return true;
        }
        line.push_back(c);
    }
    // A last line without a line break still counts; only an end of input with no byte read gives
    // false.
    return any;
}
}  // namespace

ScriptRunner::ScriptRunner(engine::Engine& engine, engine::Backend* backend, float step)
    : engine_(engine), backend_(backend), frames_(engine, backend), step_(step) {}

int ScriptRunner::Run(std::istream& script, std::ostream& out, std::ostream& err) {
    std::string line;
    long number = 0;
    bool tooLong = false;
    while (!quit_ && ReadLine(script, line, tooLong)) {
        ++number;
        if (tooLong) {
            err << "picquiz: script line " << number << ": longer than " << MaxLineBytes
                << " bytes\n";
            err.flush();
            return BadLine;
        }
        // Left in place, the mark would become part of the first command's name and make it
        // unknown.
        if (number == 1 && line.starts_with(Utf8Bom)) {
            line.erase(0, Utf8Bom.size());
        }
        const std::string content = script_text::Trim(script_text::StripComment(line));
        if (content.empty()) {
            continue;
        }
        // Only the first run of blanks separates: `tap A/B C` gives the command `tap` and the
        // argument `A/B C`.
        std::size_t split = 0;
        while (split < content.size() && !IsBlank(content[split])) {
            ++split;
        }
        const std::string command = content.substr(0, split);
        const std::string argument = script_text::Trim(content.substr(split));
        if (lineListener_) {
            lineListener_(number);
        }
        std::string error;
        // Stays in force when the command throws, so an exception fails the line with status 2.
        int status = BadLine;
        try {
            status = Execute(command, argument, out, error);
        } catch (const std::exception& e) {
            error = Printable(command, script_text::MaxQuotedBytes) + " failed: " + e.what();
        }
        if (status != 0) {
            err << "picquiz: script line " << number << ": " << Printable(error, MaxMessageBytes)
                << '\n';
            err.flush();
            return status;
        }
        // A quit asked for by a command is not reported as the game's own; either way the status
        // is 0.
        if (!quit_ && engine::Application::QuitRequested()) {
            err << "picquiz: the game quit at script line " << number << '\n';
            break;
        }
    }
    return 0;
}

int ScriptRunner::Execute(const std::string& command, const std::string& argument,
                          std::ostream& out, std::string& error) {
    const ScriptCommand* found = ScriptCommand::Find(command);
    if (!found) {
        error = "unknown command " + Quote(command);
        return BadLine;
    }
    if (found->argument.empty() && !argument.empty()) {
        error = command + " takes no argument";
        return BadLine;
    }
    if (!found->needs.empty() && argument.empty()) {
        error = command + " needs " + found->needs;
        return BadLine;
    }
    return found->run(*this, argument, out, error);
}

void ScriptRunner::Frames(long count) {
    for (long i = 0; i < count; ++i) {
        frames_.Step(step_);
    }
}

void ScriptRunner::Wait(double seconds) {
    // While each frame adds a full step of 1/60 s, 0.2 s takes 12 frames: after 11, 0.183 is still
    // below 0.2 - 0.008. A wait of less than half a step runs no frame.
    const double until = engine::Time::GameTime() + seconds;
    // Half a step of slack keeps float rounding from adding a frame.
    while (engine::Time::GameTime() < until - static_cast<double>(step_) * 0.5) {
        Frames(1);
    }
}

int RunScript(engine::Engine& engine, engine::Backend* backend, std::istream& script,
              std::ostream& out, std::ostream& err) {
    return ScriptRunner(engine, backend).Run(script, out, err);
}
