/*
 * Turns an exception caught around an engine callback into one log line. Guarded takes the
 * component's type through DynamicTypeOf before the call, and LogGuardFailure joins it with the
 * names and the message afterwards.
 */
#include "engine/Guard.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/Component.h"
#include "engine/Log.h"

namespace engine {
namespace {
std::string Demangled(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence the release with free. If it fails,
    // the raw type name is used.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : type.name();
}
}  // namespace

// A type_info lives until the program ends, so the pointer outlasts the component.
const std::type_info* DynamicTypeOf(const Component* component) noexcept {
    return component ? &typeid(*component) : nullptr;
}

void LogGuardFailure(std::string_view what, std::string_view name, const std::type_info* type,
                     const std::exception_ptr& error) noexcept {
    try {
        std::string line = "[Engine] ";
        line += what;
        if (!name.empty()) {
            line += ' ';
            line += name;
        }
        if (type) {
            line += " of ";
            line += Demangled(*type);
        }
        line += " failed: ";
        try {
            // Rethrowing is how the message is reached; anything not derived from std::exception
            // is logged as "unknown error".
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            line += e.what();
        } catch (...) {
            line += "unknown error";
        }
        Debug::Log(line);
    } catch (...) {
        // Out of memory while reporting: the loop must still go on.
    }
}

}  // namespace engine
