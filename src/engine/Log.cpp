#include "engine/Log.h"

#include <cstdio>
#include <mutex>

#include "engine/Context.h"
#include "engine/ContextParts.h"

namespace engine {

void Debug::Log(std::string_view message) {
    std::string line;
    line.reserve(message.size());
    for (char c : message) {
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else {
            line += c;
        }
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
