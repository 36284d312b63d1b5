#include "runner/desktop/GameMain.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <system_error>

#include "engine/Sprite.h"
#include "runner/AdsDumpField.h"
#include "runner/FrameRunner.h"
#include "runner/GameStart.h"
#include "runner/ScriptRunner.h"
#include "runner/desktop/CommandLine.h"
#include "runner/desktop/DesktopHost.h"
#include "runner/desktop/DesktopPlatform.h"
#include "runner/desktop/ServicesSetup.h"

namespace fs = std::filesystem;

namespace {
// Opens the script of --script; false, saying why on `err`, when it cannot be read.
bool OpenScript(const std::string& path, std::ifstream& script, std::ostream& err) {
    // A folder opens as an empty file, and a device such as /dev/zero never ends.
    std::error_code ec;
    const auto type = fs::status(path, ec).type();
    if (type != fs::file_type::not_found && type != fs::file_type::regular) {
        err << "picquiz: the script '" << path << "' is not a regular file\n";
        return false;
    }
    script.open(path, std::ios::binary);
    if (!script) {
        err << "picquiz: cannot read the script '" << path << "'\n";
        return false;
    }
    return true;
}

// 1 when the store's trace lost a commit (its readers would take it for whole), else 0.
int TraceStatus(const TracingPreferenceStore* trace, std::ostream& err) {
    if (trace && !trace->WriteError().empty()) {
        err << "picquiz: " << trace->WriteError() << '\n';
        return 1;
    }
    return 0;
}

GameSettings SettingsOf(const CommandLine& options) {
    GameSettings settings;
    settings.seed = options.seed;
    settings.adsFail = options.adsFail;
    settings.shortVideos = options.headless;
    settings.cloudAnswersAtNextFrame = !options.script.empty();
    return settings;
}
}  // namespace

int GameMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const CommandLineResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        err << "picquiz: " << parsed.error << '\n' << UsageText();
        return 2;
    }
    CommandLine options = parsed.options;
    if (options.help) {
        out << UsageText();
        out.flush();
        return out ? 0 : 1;
    }
    // A cloud that is named wrongly stops the game before anything starts.
    if (const std::string error = ResolveServiceOptions(options); !error.empty()) {
        err << "picquiz: " << error << '\n';
        return 2;
    }
    std::ifstream script;
    if (!options.script.empty() && !OpenScript(options.script, script, err)) {
        return 2;
    }

    // The platform's lock of the data folder outlives the run and its store.
    DesktopPlatform desktop;
    GameRun run;
    try {
        desktop = OpenDesktopPlatform(options);
        run.Start(std::move(desktop.platform), SettingsOf(options));
        // The first screen's pictures decode while the window opens.
        engine::Sprites::DecodeAhead(run.Engine());
        OpenDesktopWindow(options, desktop);
        run.AttachBackend(std::move(desktop.platform.backend));
    } catch (const std::exception& e) {
        err << "picquiz: " << e.what() << '\n';
        return 1;
    }

    if (script.is_open()) {
        AddAdsDumpField();
        // A script hears everything from its first line on.
        if (desktop.startSound) {
            desktop.startSound();
        }
        ScriptRunner runner(run.Engine(), &run.Backend());
        if (TracingPreferenceStore* trace = desktop.trace) {
            runner.SetLineListener([trace](long line) { trace->SetScriptLine(line); });
        }
        const int status = runner.Run(script, out, err);
        return status != 0 ? status : TraceStatus(desktop.trace, err);
    }
    FrameRunner frames(run.Engine(), &run.Backend());
    RunDesktopHost(frames, *desktop.window, options.quitAfterFrames, desktop.afterFirstFrame);
    return TraceStatus(desktop.trace, err);
}
