#include "runner/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/ObjectLookup.h"
#include "engine/ScriptHooks.h"
#include "engine/Time.h"
#include "runner/StateDump.h"

namespace {
constexpr long MaxFrames = 10'000'000;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string Trim(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

std::string StripComment(const std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || IsBlank(line[i - 1]))) {
            return line.substr(0, i);
        }
    }
    return line;
}

// The UTF-8 characters of a text, blanks left out; false when the text is not UTF-8.
bool SplitUtf8(const std::string& text, std::vector<std::string>& letters) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = 3;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            length = 2;
        } else if (lead >= 0x80) {
            return false;
        }
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        if (!(length == 1 && IsBlank(text[i]))) {
            letters.push_back(text.substr(i, length));
        }
        i += length;
    }
    return true;
}
}  // namespace

ScriptRunner::ScriptRunner(engine::Engine& engine, engine::Backend* backend, float step)
    : engine_(engine), backend_(backend), step_(step) {}

int ScriptRunner::Run(std::istream& script, std::ostream& out, std::ostream& err) {
    std::string line;
    long number = 0;
    while (!quit_ && std::getline(script, line)) {
        ++number;
        const std::string content = Trim(StripComment(line));
        if (content.empty()) {
            continue;
        }
        std::size_t split = 0;
        while (split < content.size() && !IsBlank(content[split])) {
            ++split;
        }
        const std::string command = content.substr(0, split);
        const std::string argument = Trim(content.substr(split));
        std::string error;
        bool ok = false;
        try {
            ok = Execute(command, argument, out, error);
        } catch (const std::exception& e) {
            error = command + " failed: " + e.what();
        }
        if (!ok) {
            err << "picquiz: script line " << number << ": " << error << '\n';
            err.flush();
            return 2;
        }
        if (!quit_ && engine::Application::QuitRequested()) {
            err << "picquiz: the game quit at script line " << number << '\n';
            break;
        }
    }
    return 0;
}

bool ScriptRunner::Execute(const std::string& command, const std::string& argument,
                           std::ostream& out, std::string& error) {
    auto noArgument = [&] {
        if (!argument.empty()) {
            error = command + " takes no argument";
            return false;
        }
        return true;
    };
    auto needArgument = [&](const char* what) {
        if (argument.empty()) {
            error = command + " needs " + what;
            return false;
        }
        return true;
    };
    if (command == "frames") {
        long count = -1;
        const auto [end, ec] =
            std::from_chars(argument.data(), argument.data() + argument.size(), count);
        if (argument.empty() || ec != std::errc() || end != argument.data() + argument.size() ||
            count < 0 || count > MaxFrames) {
            error = "frames needs a count from 0 to " + std::to_string(MaxFrames) + ", not '" +
                    argument + "'";
            return false;
        }
        Frames(count);
        return true;
    }
    if (command == "wait") {
        double seconds = -1.0;
        const auto [end, ec] =
            std::from_chars(argument.data(), argument.data() + argument.size(), seconds);
        const double limit = static_cast<double>(MaxFrames) * static_cast<double>(step_);
        if (argument.empty() || ec != std::errc() || end != argument.data() + argument.size() ||
            !std::isfinite(seconds) || seconds < 0.0 || seconds > limit) {
            error = "wait needs seconds from 0 to " + std::to_string(static_cast<long>(limit)) +
                    ", not '" + argument + "'";
            return false;
        }
        Wait(seconds);
        return true;
    }
    if (command == "tap") {
        return needArgument("an object path") && Tap(argument, error);
    }
    if (command == "type") {
        return needArgument("letters") && Type(argument, error);
    }
    if (command == "back") {
        if (!noArgument()) {
            return false;
        }
        engine::Input::PressKey(engine::Key::Escape);
        engine::Input::ReleaseKey(engine::Key::Escape);
        Frames(1);
        return true;
    }
    if (command == "dump") {
        if (!noArgument()) {
            return false;
        }
        // Texts that are not UTF-8 must not break the line: they print with replacement marks.
        out << DumpState(engine_).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
            << '\n';
        out.flush();
        return true;
    }
    if (command == "screenshot") {
        if (!needArgument("a file name")) {
            return false;
        }
        if (!backend_) {
            error = "screenshot needs a renderer";
            return false;
        }
        backend_->Render();
        if (!backend_->SaveScreenshot(argument)) {
            error = "cannot write the screenshot '" + argument + "'";
            return false;
        }
        return true;
    }
    if (command == "quit") {
        if (!noArgument()) {
            return false;
        }
        quit_ = true;
        return true;
    }
    error = "unknown command '" + command + "'";
    return false;
}

void ScriptRunner::Frames(long count) {
    for (long i = 0; i < count; ++i) {
        if (backend_) {
            backend_->PollEvents();
        }
        engine_.Step(step_);
    }
}

void ScriptRunner::Wait(double seconds) {
    const double until = engine::Time::GameTime() + seconds;
    // Half a step of slack keeps float rounding from adding a frame.
    while (engine::Time::GameTime() < until - static_cast<double>(step_) * 0.5) {
        Frames(1);
    }
}

bool ScriptRunner::Tap(const std::string& path, std::string& error) {
    engine::GameObject* object = engine::FindActiveObject(engine_, path, &error);
    if (!object) {
        return false;
    }
    const engine::Rect rect = object->WorldRect();
    const engine::Vec2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    engine::Input::QueuePointer(engine::PointerPhase::Down, centre);
    engine::Input::QueuePointer(engine::PointerPhase::Up, centre);
    Frames(1);
    return true;
}

bool ScriptRunner::Type(const std::string& letters, std::string& error) {
    std::vector<std::string> split;
    if (!SplitUtf8(letters, split)) {
        error = "type needs UTF-8 letters";
        return false;
    }
    for (const std::string& letter : split) {
        const auto& tapper = ScriptHooks::GetLetterTapper();
        if (!tapper) {
            error = "type needs the game scene: no letter tapper is registered";
            return false;
        }
        if (!tapper(letter)) {
            error = "no free pool tile carries '" + letter + "'";
            return false;
        }
        Wait(static_cast<double>(LetterFlightSeconds));
    }
    return true;
}

int RunScript(engine::Engine& engine, engine::Backend* backend, std::istream& script,
              std::ostream& out, std::ostream& err) {
    return ScriptRunner(engine, backend).Run(script, out, err);
}
