#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A format that does not fit its arguments: a placeholder beyond them, a malformed
// placeholder or an unmatched brace.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Composite formatting of the game's texts: "{0}", "{1}", ... stand for the arguments,
// "{{" and "}}" for single braces. "{n:00}" pads an integer argument with zeros to at least
// as many digits as the specifier has zeros; on a text argument the specifier is ignored.
class TextFormat {
public:
    using Arg = std::variant<std::string, long long>;

    static std::string Format(std::string_view format, const std::vector<std::string>& args);
    static std::string Format(std::string_view format, const std::vector<Arg>& args);
    // Picked for braced lists: Format("{0}:{1}", {"a", 5LL}).
    static std::string Format(std::string_view format, std::initializer_list<Arg> args);
};

using FormatArg = TextFormat::Arg;
