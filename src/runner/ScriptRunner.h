#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <utility>

#include "engine/Backend.h"
#include "engine/Engine.h"
#include "runner/FrameRunner.h"

// Plays a command script over a started engine, one command a line:
//   frames N | wait SECONDS | tap PATH | type LETTERS | back | dump | screenshot FILE | quit
// Blank lines are skipped; '#' at the start of a line or after a blank starts a comment (so
// NAME#K stays an object path); a UTF-8 byte-order mark before the first line is skipped.
// `dump` writes one JSON line to `out`. A bad line stops the script with
// "picquiz: script line N: <what>" on `err` and status 2; an output that cannot be written
// (a dump, a screenshot) stops it the same way with status 1; otherwise the status is 0.
// Script text quoted in a message has its control bytes escaped and is cut short.
class ScriptRunner {
public:
    static constexpr float FixedStep = 1.0f / 60.0f;
    // How long a letter's flight from the pool to its slot may take.
    static constexpr float LetterFlightSeconds = 0.2f;
    // The longest line a script may have. The longest real one is a screenshot with its path,
    // and a path is at most PATH_MAX (4096) bytes; twice that leaves room for the command and
    // a comment, and bounds what a stray binary file can make the runner hold.
    static constexpr std::size_t MaxLineBytes = 8192;

    // `backend` draws screenshots and polls events; none: frames only, no screenshots.
    ScriptRunner(engine::Engine& engine, engine::Backend* backend, float step = FixedStep);

    int Run(std::istream& script, std::ostream& out, std::ostream& err);
    // Called with each command's line number before the command runs.
    void SetLineListener(std::function<void(long line)> listener) {
        lineListener_ = std::move(listener);
    }

private:
    // Runs one command: 0, or the status it fails with (see above), saying why in `error`.
    int Execute(const std::string& command, const std::string& argument, std::ostream& out,
                std::string& error);
    void Frames(long count);
    void Wait(double seconds);
    bool Tap(const std::string& path, std::string& error);
    bool Type(const std::string& letters, std::string& error);

    engine::Engine& engine_;
    engine::Backend* backend_;
    FrameRunner frames_;
    float step_;
    bool quit_ = false;
    std::function<void(long)> lineListener_;
};

// The same as ScriptRunner(engine, backend).Run(script, out, err).
int RunScript(engine::Engine& engine, engine::Backend* backend, std::istream& script,
              std::ostream& out, std::ostream& err);
