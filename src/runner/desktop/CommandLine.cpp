#include "runner/desktop/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <functional>

#include "runner/ScriptCommand.h"

namespace {
// One option of the game binary, with all the usage says of it and what it does with its
// value. Adding an option is one entry of Options() (and its field in CommandLine).
struct Option {
    std::string name;
    std::string alias;     // another spelling ("-h"); empty: none
    std::string argument;  // as the usage names it ("DIR"); empty: a flag, which takes none
    std::string help;
    // Checks the value (empty for a flag) and stores it: an error, or empty.
    std::function<std::string(CommandLine& options, const std::string& value)> read;
};

using Read = decltype(Option::read);

Read Flag(bool CommandLine::*field) {
    return [field](CommandLine& options, const std::string&) {
        options.*field = true;
        return std::string();
    };
}

Read Text(std::string CommandLine::*field) {
    return [field](CommandLine& options, const std::string& value) {
        options.*field = value;
        return std::string();
    };
}

// A whole number of type T from `min`, the whole value and nothing else.
template <class T>
Read Number(std::optional<T> CommandLine::*field, T min, std::string wanted) {
    return [field, min, wanted](CommandLine& options, const std::string& value) {
        T number{};
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (ec != std::errc() || end != value.data() + value.size() || number < min) {
            return wanted + ", not '" + value + "'";
        }
        options.*field = number;
        return std::string();
    };
}

// WIDTHxHEIGHT in pixels, each from 1 to 8192.
std::string ReadSize(CommandLine& options, const std::string& value) {
    const std::string wanted = "--size needs WIDTHxHEIGHT in pixels (1 to 8192 each), not '";
    int width = 0;
    int height = 0;
    const char* end = value.data() + value.size();
    const auto w = std::from_chars(value.data(), end, width);
    if (w.ec != std::errc() || w.ptr == end || *w.ptr != 'x') {
        return wanted + value + "'";
    }
    const auto h = std::from_chars(w.ptr + 1, end, height);
    if (h.ec != std::errc() || h.ptr != end || width < 1 || height < 1 || width > 8192 ||
        height > 8192) {
        return wanted + value + "'";
    }
    options.size = std::pair{width, height};
    return {};
}

const std::vector<Option>& Options() {
    static const std::vector<Option> options = {
        {"--headless", "", "",
         "no window: the dummy video driver, no sound unless SDL_AUDIODRIVER is set",
         Flag(&CommandLine::headless)},
        {"--script", "", "FILE", "play a command script (with --headless: at a fixed 1/60 s step)",
         Text(&CommandLine::script)},
        {"--data-dir", "", "DIR", "folder of the saved progress (default: the user's data folder)",
         Text(&CommandLine::dataDir)},
        {"--lang", "", "CODE", "the device language: en, ru, uk, be, de, ...",
         Text(&CommandLine::language)},
        {"--cloud-dir", "", "DIR", "folder of the cloud save (default: 'cloud' in the data folder)",
         Text(&CommandLine::cloudDir)},
        {"--cloud-url", "", "URL", "cloud save on a Redis server: redis://host:port/db",
         Text(&CommandLine::cloudUrl)},
        {"--cloud-url-file", "", "FILE",
         "the same from FILE, with a password (redis://user:password@host:port/db): a file only "
         "you may read; or the variable PICQUIZ_CLOUD_URL",
         Text(&CommandLine::cloudUrlFile)},
        {"--player", "", "NAME", "who signs in to the game services (default: the login name)",
         Text(&CommandLine::player)},
        {"--seed", "", "N", "seed of the random generator",
         Number<std::uint64_t>(&CommandLine::seed, 0, "--seed needs a whole number from 0")},
        {"--quit-after", "", "N", "quit once N frames have run, 1/60 s apart (start-up timing)",
         Number<long>(&CommandLine::quitAfterFrames, 1,
                      "--quit-after needs a number of frames from 1")},
        {"--resources", "", "DIR", "the game's resources folder", Text(&CommandLine::resources)},
        {"--ads-fail", "", "", "every ad load fails (the game retries every 5 s)",
         Flag(&CommandLine::adsFail)},
        {"--store-trace", "", "FILE", "write every committed change of the saved progress to FILE",
         Text(&CommandLine::storeTrace)},
        {"--size", "", "SIZE",
         "WIDTHxHEIGHT: the frame in pixels headless, the window at the start", ReadSize},
        {"--help", "-h", "", "this text", Flag(&CommandLine::help)},
    };
    return options;
}

const Option* Find(const std::string& arg) {
    for (const Option& option : Options()) {
        if (arg == option.name || (!option.alias.empty() && arg == option.alias)) {
            return &option;
        }
    }
    return nullptr;
}
}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    for (std::size_t i = 0; i < args.size() && result.error.empty(); ++i) {
        const std::string& arg = args[i];
        const Option* option = Find(arg);
        if (!option) {
            // Only the name: the value of an option written "--name=value" may be a password.
            const auto equals = arg.find('=');
            result.error = "unknown option '" +
                           (equals == std::string::npos ? arg : arg.substr(0, equals) + "=...") +
                           "'";
            break;
        }
        std::string value;
        if (!option->argument.empty()) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                result.error = arg + " needs a value";
                break;
            }
            value = args[++i];
        }
        result.error = option->read(result.options, value);
    }
    return result;
}

std::string UsageText() {
    // The help texts line up after the longest usual option and its argument.
    constexpr std::size_t Column = 18;
    std::string usage = "usage: picquiz [options]\n";
    for (const Option& option : Options()) {
        std::string name = option.name + (option.argument.empty() ? "" : " " + option.argument);
        name.resize(std::max(Column, name.size() + 2), ' ');
        usage += "  " + name + option.help + "\n";
    }
    return usage + "script commands, one a line ('#' starts a comment):\n  " +
           ScriptCommand::Usage() + "\n";
}
