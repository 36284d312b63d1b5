#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "engine/Context.h"
#include "engine/ContextParts.h"
#include "engine/Printable.h"

namespace engine {

void Debug::Log(std::string_view message) {
    // Line breaks keep their short form; every other control byte is escaped as in messages,
    // since a line may carry outside bytes (a cloud value, a file name) to a terminal.
    std::string line;
    line.reserve(message.size());
    for (std::size_t start = 0; start <= message.size();) {
        const std::size_t end = std::min(message.find_first_of("\n\r", start), message.size());
        line += Printable(message.substr(start, end - start));
        if (end < message.size()) {
            line += message[end] == '\n' ? "\\n" : "\\r";
        }
        start = end + 1;
    }
    // A run without a sink of its own logs where the run around it does (a test catching the
    // lines of a whole game run, say).
    for (Context* context = Context::TryCurrent(); context; context = context->Enclosing()) {
        LogState& log = context->Parts().log;
        const std::lock_guard guard(log.lock);
        if (log.sink) {
            log.sink(line);
            return;
        }
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void Debug::SetSink(Sink sink) {
    LogState& log = Context::Current().Parts().log;
    const std::lock_guard guard(log.lock);
    log.sink = std::move(sink);
}

}  // namespace engine
