#include "runner/ScriptRunner.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string_view>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/ObjectLookup.h"
#include "engine/Printable.h"
#include "engine/ScriptHooks.h"
#include "engine/Time.h"
#include "localization/Utf.h"
#include "runner/StateDump.h"

namespace {
constexpr long MaxFrames = 10'000'000;
constexpr int BadLine = 2;
constexpr int OutputFailed = 1;
// Enough to recognise what was meant; a whole 8 KiB line is no help on a terminal.
constexpr std::size_t MaxQuotedBytes = 64;
constexpr std::size_t MaxMessageBytes = 512;
constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

using engine::Printable;

std::string Quote(std::string_view text) {
    return "'" + Printable(text, MaxQuotedBytes) + "'";
}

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
        if (line.size() == ScriptRunner::MaxLineBytes) {
            tooLong = true;
            return true;
        }
        line.push_back(c);
    }
    return any;
}

// from_chars reports 1e-400 as out of range, as it does 1e400; a time too small for a double
// is no time at all, not beyond the limit.
bool Underflows(const std::string& number) {
    errno = 0;
    const double value = std::strtod(number.c_str(), nullptr);
    return errno == ERANGE && std::fabs(value) < 1.0;
}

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

// The UTF-8 characters of a text, blanks left out; false when the text is not well-formed
// UTF-8 (a bad lead byte, an overlong form, a surrogate, beyond U+10FFFF, cut short).
bool SplitUtf8(const std::string& text, std::vector<std::string>& letters) {
    constexpr std::string_view Replacement = "\xEF\xBF\xBD";  // U+FFFD written out
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const auto* start = p;
        const char32_t c = DecodeUtf8(p, end);
        const std::string_view character(reinterpret_cast<const char*>(start),
                                         static_cast<std::size_t>(p - start));
        if (c == 0xFFFD && character != Replacement) {
            return false;
        }
        if (!(character.size() == 1 && IsBlank(character[0]))) {
            letters.emplace_back(character);
        }
    }
    return true;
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
        if (number == 1 && line.starts_with(Utf8Bom)) {
            line.erase(0, Utf8Bom.size());
        }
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
        if (lineListener_) {
            lineListener_(number);
        }
        std::string error;
        int status = BadLine;
        try {
            status = Execute(command, argument, out, error);
        } catch (const std::exception& e) {
            error = Printable(command, MaxQuotedBytes) + " failed: " + e.what();
        }
        if (status != 0) {
            err << "picquiz: script line " << number << ": " << Printable(error, MaxMessageBytes)
                << '\n';
            err.flush();
            return status;
        }
        if (!quit_ && engine::Application::QuitRequested()) {
            err << "picquiz: the game quit at script line " << number << '\n';
            break;
        }
    }
    return 0;
}

int ScriptRunner::Execute(const std::string& command, const std::string& argument,
                          std::ostream& out, std::string& error) {
    auto bad = [&](const std::string& why) {
        error = why;
        return BadLine;
    };
    auto noArgument = [&] { return argument.empty() ? 0 : bad(command + " takes no argument"); };
    auto needArgument = [&](const char* what) {
        return argument.empty() ? bad(command + " needs " + what) : 0;
    };
    if (command == "frames") {
        long count = -1;
        const auto [end, ec] =
            std::from_chars(argument.data(), argument.data() + argument.size(), count);
        if (argument.empty() || ec != std::errc() || end != argument.data() + argument.size() ||
            count < 0 || count > MaxFrames) {
            return bad("frames needs a count from 0 to " + std::to_string(MaxFrames) + ", not " +
                       Quote(argument));
        }
        Frames(count);
        return 0;
    }
    if (command == "wait") {
        double seconds = -1.0;
        auto [end, ec] =
            std::from_chars(argument.data(), argument.data() + argument.size(), seconds);
        const bool whole = end == argument.data() + argument.size();
        if (ec == std::errc::result_out_of_range && whole && Underflows(argument)) {
            seconds = 0.0;
            ec = std::errc();
        }
        const double limit = static_cast<double>(MaxFrames) * static_cast<double>(step_);
        if (argument.empty() || ec != std::errc() || !whole || !std::isfinite(seconds) ||
            seconds < 0.0 || seconds > limit) {
            return bad("wait needs seconds from 0 to " + std::to_string(static_cast<long>(limit)) +
                       ", not " + Quote(argument));
        }
        Wait(seconds);
        return 0;
    }
    if (command == "tap") {
        if (const int status = needArgument("an object path")) {
            return status;
        }
        return Tap(argument, error) ? 0 : BadLine;
    }
    if (command == "type") {
        if (const int status = needArgument("letters")) {
            return status;
        }
        return Type(argument, error) ? 0 : BadLine;
    }
    if (command == "back") {
        if (const int status = noArgument()) {
            return status;
        }
        engine::Input::PressKey(engine::Key::Escape);
        engine::Input::ReleaseKey(engine::Key::Escape);
        Frames(1);
        return 0;
    }
    if (command == "dump") {
        if (const int status = noArgument()) {
            return status;
        }
        // Texts that are not UTF-8 must not break the line: they print with replacement marks.
        out << DumpState(engine_).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
            << '\n';
        out.flush();
        if (!out) {
            error = "cannot write the dump";
            return OutputFailed;
        }
        return 0;
    }
    if (command == "screenshot") {
        if (const int status = needArgument("a file name")) {
            return status;
        }
        if (!backend_) {
            return bad("screenshot needs a renderer");
        }
        backend_->Render(engine_);
        if (!backend_->SaveScreenshot(argument)) {
            error = "cannot write the screenshot " + Quote(argument);
            return OutputFailed;
        }
        return 0;
    }
    if (command == "quit") {
        if (const int status = noArgument()) {
            return status;
        }
        quit_ = true;
        return 0;
    }
    return bad("unknown command " + Quote(command));
}

void ScriptRunner::Frames(long count) {
    for (long i = 0; i < count; ++i) {
        frames_.Step(step_);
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
            error = "no free pool tile carries " + Quote(letter);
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
