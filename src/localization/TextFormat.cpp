/*
 * Turns a format string and a list of arguments into text. The public overloads share one
 * template, FormatImpl, which walks the string once from left to right, copies plain characters
 * and passes each placeholder's argument to the append callable it was given. For Arg lists that
 * callable is AppendArg, which sends integers on to AppendInteger; for string lists it is a lambda
 * that drops the specifier. Malformed input ends the call with a FormatError, so no partial text
 * is returned.
 */
#include "localization/TextFormat.h"

#include <cstddef>

namespace {
// Larger indexes cannot name an argument and would only risk overflow.
constexpr std::size_t kMaxIndex = 1000000;

// The length of the specifier is the least number of digits, and the sign does not count towards
// it: with "00", 5 gives "05", -5 gives "-05" and 123 stays "123". An empty specifier pads
// nothing.
void AppendInteger(std::string& out, long long value, std::string_view specifier) {
    std::size_t width = 0;
    for (char c : specifier) {
        if (c != '0') {
            throw FormatError("Unsupported format specifier: " + std::string(specifier));
        }
        ++width;
    }
    // Magnitude as unsigned, so the most negative value has one too.
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    std::string digits;
    // Runs at least once, so that zero yields the digit 0 and not an empty string.
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        out += '-';
    }
    if (digits.size() < width) {
        out.append(width - digits.size(), '0');
    }
    out += digits;
}

void AppendArg(std::string& out, const TextFormat::Arg& arg, std::string_view specifier) {
    if (const auto* text = std::get_if<std::string>(&arg)) {
        out += *text;
    } else {
        AppendInteger(out, std::get<long long>(arg), specifier);
    }
}

template <class Args, class Append>
std::string FormatImpl(std::string_view format, const Args& args, Append append) {
    std::string out;
    out.reserve(format.size() + 16);
    const std::size_t n = format.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            throw FormatError("Input string was not in a correct format: unmatched '}'.");
        }
        if (c != '{') {
            out += c;
            continue;
        }
        // Doubled braces are taken before a placeholder is parsed, so "{{0}}" comes out as the
        // text "{0}" and uses no argument.
        if (i + 1 < n && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        std::size_t index = 0;
        const std::size_t digitsStart = j;
        while (j < n && format[j] >= '0' && format[j] <= '9') {
            index = index * 10 + static_cast<std::size_t>(format[j] - '0');
            // Tested after each digit, so index is at most 999999 before the next multiplication
            // and cannot overflow however long the run of digits is.
            if (index >= kMaxIndex) {
                throw FormatError(
                    "Index (zero based) must be less than the size of the argument list.");
            }
            ++j;
        }
        if (j == digitsStart) {
            throw FormatError(
                "Input string was not in a correct format: expected an index after '{'.");
        }
        std::string_view specifier;
        if (j < n && format[j] == ':') {
            const std::size_t specifierStart = ++j;
            // Stopping at '{' as well makes "{0:0{1}" fail the check below instead of taking the
            // second placeholder into the specifier.
            while (j < n && format[j] != '}' && format[j] != '{') {
                ++j;
            }
            specifier = format.substr(specifierStart, j - specifierStart);
        }
        if (j >= n || format[j] != '}') {
            throw FormatError("Input string was not in a correct format: unmatched '{'.");
        }
        // Only an index beyond the list is an error; arguments that no placeholder names are
        // passed over.
        if (index >= args.size()) {
            throw FormatError(
                "Index (zero based) must be less than the size of the argument list.");
        }
        append(out, args[index], specifier);
        // Leaves i on the closing brace, which the loop's own increment then steps over.
        i = j;
    }
    return out;
}
}  // namespace

std::string TextFormat::Format(std::string_view format, const std::vector<std::string>& args) {
    return FormatImpl(format, args, [](std::string& out, const std::string& arg, std::string_view) {
        out += arg;
    });
}

std::string TextFormat::Format(std::string_view format, const std::vector<Arg>& args) {
    return FormatImpl(format, args, AppendArg);
}

std::string TextFormat::Format(std::string_view format, std::initializer_list<Arg> args) {
    return FormatImpl(format, std::vector<Arg>(args), AppendArg);
}
