// The script commands of time and flow: frames N, wait SECONDS, quit.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/NumberText.h"
#include "runner/ScriptCommand.h"
#include "runner/ScriptRunner.h"
#include "runner/ScriptText.h"

namespace {
// from_chars reports 1e-400 as out of range, as it does 1e400; a time too small for a double
// is no time at all, not beyond the limit.
bool Underflows(const std::string& number) {
    // strtod sets errno on an error but does not clear it on success, so an old ERANGE would be
    // taken for this number's.
    errno = 0;
    const double value = std::strtod(number.c_str(), nullptr);
    // ERANGE covers both ends, and the size tells them apart: 1e400 comes back as infinity, 1e-400
    // as zero or close to it.
    return errno == ERANGE && std::fabs(value) < 1.0;
}

int Frames(ScriptRunner& runner, const std::string& argument, std::string& error) {
    long count = -1;
    const auto [end, ec] =
        std::from_chars(argument.data(), argument.data() + argument.size(), count);
    // The end test refuses trailing text: "12x" parses as 12 but stops at the x. A number too big
    // for a long fails through `ec`, and "-3" parses but falls below 0.
    if (argument.empty() || ec != std::errc() || end != argument.data() + argument.size() ||
        count < 0 || count > ScriptRunner::MaxFrames) {
        error = "frames needs a count from 0 to " + std::to_string(ScriptRunner::MaxFrames) +
                ", not " + script_text::Quote(argument);
        return ScriptRunner::BadLine;
    }
    runner.Frames(count);
    return 0;
}

int Wait(ScriptRunner& runner, const std::string& argument, std::string& error) {
    double seconds = -1.0;
    auto [end, ec] = engine::FromChars(argument.data(), argument.data() + argument.size(), seconds);
    const bool whole = end == argument.data() + argument.size();
    // "1e-400" becomes a wait of 0 seconds, while "1e-400x" is not read to its end and stays an
    // error.
    if (ec == std::errc::result_out_of_range && whole && Underflows(argument)) {
        seconds = 0.0;
        ec = std::errc();
    }
    // The time that the largest frame count would take at the runner's step, so `wait` allows no
    // more than `frames`. With 1000 frames and a step of 0.02 it would be 20 seconds.
    const double limit =
        static_cast<double>(ScriptRunner::MaxFrames) * static_cast<double>(runner.Step());
    // The finite test is needed because "nan" can parse as a number, and both comparisons are
    // false for it.
    if (argument.empty() || ec != std::errc() || !whole || !std::isfinite(seconds) ||
        seconds < 0.0 || seconds > limit) {
        error = "wait needs seconds from 0 to " + std::to_string(static_cast<long>(limit)) +
                ", not " + script_text::Quote(argument);
        return ScriptRunner::BadLine;
    }
    runner.Wait(seconds);
    return 0;
}

// `needs` is empty, so a line without a count reaches Frames, whose message also gives the range.
const ScriptCommand::Registration frames({
    .name = "frames",
    .argument = "N",
    .needs = {},
    .run = [](ScriptRunner& runner, const std::string& argument, std::ostream&,
              std::string& error) { return Frames(runner, argument, error); },
});

const ScriptCommand::Registration wait({
    .name = "wait",
    .argument = "SECONDS",
    .needs = {},
    .run = [](ScriptRunner& runner, const std::string& argument, std::ostream&,
              std::string& error) { return Wait(runner, argument, error); },
});

// An empty `argument` makes the runner refuse one, so the lambda can ignore it.
const ScriptCommand::Registration quit({
    .name = "quit",
    .argument = {},
    .needs = {},
    .run =
        [](ScriptRunner& runner, const std::string&, std::ostream&, std::string&) {
            // Only tells the runner to quit. The command itself succeeds, hence the status 0.
            runner.Quit();
            return 0;
        },
});
}  // namespace
