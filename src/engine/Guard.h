#pragma once

#include <exception>
#include <string_view>
#include <typeinfo>
#include <utility>

namespace engine {

class Component;

// Logs a failure caught by Guarded as one line:
//   "[Engine] <what>[ <name>][ of <component type>] failed: <message>"
void LogGuardFailure(std::string_view what, std::string_view name, const std::type_info* type,
                     const std::exception_ptr& error) noexcept;
// The component's dynamic type, or none. Out of line: Component is incomplete here, and clang
// (the fuzz build) refuses typeid of it even in a template.
const std::type_info* DynamicTypeOf(const Component* component) noexcept;

// Runs one callback of the engine (a frame step, a start, a click, a routine step, a delayed
// call, a completion): an exception ends this callback only and is logged; the caller goes on.
// Nothing is formatted unless something was caught. The component's type is taken before the
// call, so a callback that destroys its own component is still named.
template <class Callback>
void Guarded(std::string_view what, std::string_view name, const Component* component,
             Callback&& callback) noexcept {
    const std::type_info* type = DynamicTypeOf(component);
    try {
        std::forward<Callback>(callback)();
    } catch (...) {
        LogGuardFailure(what, name, type, std::current_exception());
    }
}

template <class Callback>
void Guarded(std::string_view what, const Component* component, Callback&& callback) noexcept {
    Guarded(what, {}, component, std::forward<Callback>(callback));
}

}  // namespace engine
