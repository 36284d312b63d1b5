#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The debug log: one line per entry. Line breaks inside an entry are escaped so that
// every entry stays a single line.
class Debug {
public:
    using Sink = std::function<void(const std::string& line)>;

    static void Log(std::string_view message);
    // Replaces where lines go (standard error by default); an empty sink restores it.
    static void SetSink(Sink sink);
};

}  // namespace engine
