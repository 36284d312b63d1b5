#include "runner/desktop/CommandLine.h"

#include <charconv>

namespace {
bool ParseSeed(const std::string& text, std::uint64_t& seed) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    CommandLine& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                result.error = arg + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--ads-fail") {
            o.adsFail = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir)) {
                break;
            }
        } else if (arg == "--lang") {
            if (!value(o.language)) {
                break;
            }
        } else if (arg == "--script") {
            if (!value(o.script)) {
                break;
            }
        } else if (arg == "--resources") {
            if (!value(o.resources)) {
                break;
            }
        } else if (arg == "--cloud-dir") {
            if (!value(o.cloudDir)) {
                break;
            }
        } else if (arg == "--cloud-url") {
            if (!value(o.cloudUrl)) {
                break;
            }
        } else if (arg == "--player") {
            if (!value(o.player)) {
                break;
            }
        } else if (arg == "--store-trace") {
            if (!value(o.storeTrace)) {
                break;
            }
        } else if (arg == "--seed") {
            std::string text;
            if (!value(text)) {
                break;
            }
            std::uint64_t seed = 0;
            if (!ParseSeed(text, seed)) {
                result.error = "--seed needs a whole number from 0, not '" + text + "'";
                break;
            }
            o.seed = seed;
        } else if (arg == "--quit-after") {
            std::string text;
            if (!value(text)) {
                break;
            }
            long frames = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), frames);
            if (ec != std::errc() || end != text.data() + text.size() || frames < 1) {
                result.error = "--quit-after needs a number of frames from 1, not '" + text + "'";
                break;
            }
            o.quitAfterFrames = frames;
        } else {
            // Only the name: the value of an option written "--name=value" may be a password.
            const auto equals = arg.find('=');
            result.error = "unknown option '" +
                           (equals == std::string::npos ? arg : arg.substr(0, equals) + "=...") +
                           "'";
            break;
        }
    }
    return result;
}

std::string UsageText() {
    return "usage: picquiz [options]\n"
           "  --headless        no window: the dummy video driver, no sound unless SDL_AUDIODRIVER "
           "is set\n"
           "  --script FILE     play a command script (with --headless: at a fixed 1/60 s step)\n"
           "  --data-dir DIR    folder of the saved progress (default: the user's data folder)\n"
           "  --lang CODE       the device language: en, ru, uk, be, de, ...\n"
           "  --cloud-dir DIR   folder of the cloud save (default: 'cloud' in the data folder)\n"
           "  --cloud-url URL   cloud save on a Redis server: "
           "redis://[user:password@]host:port/db\n"
           "  --player NAME     who signs in to the game services (default: the login name)\n"
           "  --seed N          seed of the random generator\n"
           "  --quit-after N    quit once N frames have run, 1/60 s apart (start-up timing)\n"
           "  --resources DIR   the game's resources folder\n"
           "  --ads-fail        every ad load fails (the game retries every 5 s)\n"
           "  --store-trace FILE  write every committed change of the saved progress to FILE\n"
           "  --help            this text\n"
           "script commands, one a line ('#' starts a comment):\n"
           "  frames N | wait SECONDS | tap PATH | type LETTERS | back | dump | screenshot FILE | "
           "quit\n";
}
