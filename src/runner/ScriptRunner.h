#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <utility>

#include "engine/Backend.h"
#include "engine/Engine.h"
#include "runner/FrameRunner.h"

// Plays a command script over a started engine, one command a line: the commands registered
// with ScriptCommand (ScriptCommand::Usage() lists them). Blank lines are skipped; '#' at the
// start of a line or after a blank starts a comment (so NAME#K stays an object path); a UTF-8
// byte-order mark before the first line is skipped. A bad line stops the script with
// "picquiz: script line N: <what>" on `err` and status 2; an output that cannot be written
// (a dump, a screenshot) stops it the same way with status 1; otherwise the status is 0.
// Script text quoted in a message has its control bytes escaped and is cut short.
class ScriptRunner {
public:
    static constexpr float FixedStep = 1.0f / 60.0f;
    // The longest line a script may have. The longest real one is a screenshot with its path,
    // and a path is at most PATH_MAX (4096) bytes; twice that leaves room for the command and
    // a comment, and bounds what a stray binary file can make the runner hold.
    static constexpr std::size_t MaxLineBytes = 8192;
    // The most frames one command may run.
    static constexpr long MaxFrames = 10'000'000;
    // The statuses a command fails with.
    static constexpr int BadLine = 2;
    static constexpr int OutputFailed = 1;

    // `backend` draws screenshots and polls events; none: frames only, no screenshots.
    ScriptRunner(engine::Engine& engine, engine::Backend* backend, float step = FixedStep);

    int Run(std::istream& script, std::ostream& out, std::ostream& err);
    // Called with each command's line number before the command runs.
    void SetLineListener(std::function<void(long line)> listener) {
        lineListener_ = std::move(listener);
    }

    // --- what the commands work with
    engine::Engine& Engine() { return engine_; }
    // None: the script runs without drawing.
    engine::Backend* Backend() { return backend_; }
    float Step() const { return step_; }
    // Runs `count` frames of the fixed step (input polled, nothing drawn).
    void Frames(long count);
    // Runs frames until `seconds` of game time have passed.
    void Wait(double seconds);
    // Ends the script after the running line.
    void Quit() { quit_ = true; }

private:
    // Runs one line's command: 0, or the status it fails with, saying why in `error`.
    int Execute(const std::string& command, const std::string& argument, std::ostream& out,
                std::string& error);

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
