#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The debug log: one line per entry. Line breaks inside an entry are escaped ("\\n") so that
// every entry stays a single line, and so is every other control byte (Printable): a line that
// carries outside bytes cannot drive the terminal showing it. Log may be called from any
// thread; lines go one at a time to the current context's sink, else to the sink of the nearest
// context around it, else to standard error.
class Debug {
public:
    using Sink = std::function<void(const std::string& line)>;

    static void Log(std::string_view message);
    // Replaces where the current context's lines go; an empty sink restores standard error.
    static void SetSink(Sink sink);
};

}  // namespace engine
