/*
 * Reads and writes doubles as text with the result types of std::from_chars and std::to_chars,
 * using the C library for the conversion. For reading, NumberEnd first settles how far the number
 * reaches and strtod then converts just that piece. For writing, ToChars finds the shortest digits
 * that read back the same, lays them out in fixed and scientific form and keeps the shorter.
 */
#include "engine/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace engine {
namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The word must be in lower case: setting bit 0x20 lowers an ASCII letter of the text before the
// comparison.
bool StartsWithNoCase(const char* first, const char* last, const char* word) {
    for (; *word != '\0'; ++word, ++first) {
        if (first == last || (*first | 0x20) != *word) {
            return false;
        }
    }
    return true;
}

// The end of the longest prefix from_chars would read as a number; `first` when there is none.
const char* NumberEnd(const char* first, const char* last) {
    const char* at = first;
    // Only a minus is accepted; a leading '+' or space means there is no number, although strtod
    // alone would take both.
    if (at != last && *at == '-') {
        ++at;
    }
    // Tried before "inf", which would otherwise match and leave "inity" unread.
    if (StartsWithNoCase(at, last, "infinity")) {
        return at + 8;
    }
    if (StartsWithNoCase(at, last, "inf")) {
        return at + 3;
    }
    if (StartsWithNoCase(at, last, "nan")) {
        at += 3;
        // nan(letters, digits and '_') is one token; without its ')' only "nan" counts.
        if (at != last && *at == '(') {
            const char* close = at + 1;
            while (close != last &&
                   (IsDigit(*close) || ((*close | 0x20) >= 'a' && (*close | 0x20) <= 'z') ||
                    *close == '_')) {
                ++close;
            }
            if (close != last && *close == ')') {
                return close + 1;
            }
        }
        return at;
    }
    const char* digits = at;
    while (at != last && IsDigit(*at)) {
        ++at;
    }
    // Digits on one side of the point are enough: "5." and ".5" are numbers, "." and "-" are not.
    bool any = at != digits;
    if (at != last && *at == '.') {
        const char* fraction = ++at;
        while (at != last && IsDigit(*at)) {
            ++at;
        }
        any = any || at != fraction;
    }
    if (!any) {
        return first;
    }
    // The exponent counts only if a digit follows, so "1e+" ends after the "1" and the rest is
    // left to the caller.
    if (at != last && (*at == 'e' || *at == 'E')) {
        const char* exponent = at + 1;
        if (exponent != last && (*exponent == '+' || *exponent == '-')) {
            ++exponent;
        }
        if (exponent != last && IsDigit(*exponent)) {
            at = exponent;
            while (at != last && IsDigit(*at)) {
                ++at;
            }
        }
    }
    return at;
}

// Writes the whole text or nothing, and adds no terminating null; on success the returned pointer
// is just past the last character.
std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size()) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}
}  // namespace

// value is written only on success. The returned pointer is the start of the input when there is
// no number, but the end of the number when it is out of range.
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    const char* end = NumberEnd(first, last);
    if (end == first) {
        return {first, std::errc::invalid_argument};
    }
    // The copy gives strtod the terminating null it needs and keeps it from reading past the
    // chosen end: of "0x10" it sees only "0".
    const std::string text(first, end);
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // be mistaken for a new one.
    errno = 0;
    char* parsedEnd = nullptr;
    const double parsed = std::strtod(text.c_str(), &parsedEnd);
    if (parsedEnd != text.c_str() + text.size()) {
        return {first, std::errc::invalid_argument};
    }
    // strtod says ERANGE for a subnormal result too, which from_chars reads as it is; beyond
    // the largest double or below the smallest is out of range.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0.0)) {
        return {end, std::errc::result_out_of_range};
    }
    value = parsed;
    return {end, std::errc()};
}

std::to_chars_result ToChars(char* first, char* last, double value) {
    // signbit also sees the sign of a negative zero, which is written as "-0". The digits below
    // are made from the absolute value.
    const char* sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) {
        return Put(first, last, std::string(sign) + "nan");
    }
    if (std::isinf(value)) {
        return Put(first, last, std::string(sign) + "inf");
    }
    if (value == 0.0) {
        return Put(first, last, std::string(sign) + "0");
    }
    // The fewest significant digits that read back as the value (17 always do).
    char buffer[320];  // %.0f of the largest double: 309 digits
    // The format prints one digit before the point, hence precision - 1 after it. 0.1 stops at the
    // first pass with "1e-01".
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, std::fabs(value));
        if (std::strtod(buffer, nullptr) == std::fabs(value)) {
            break;
        }
    }
    // buffer: d[.ddd]e[+-]XX
    const char* e = std::strchr(buffer, 'e');
    // The digits without the point: 1234.5 was printed as "1.2345e+03" and gives "12345" with
    // exponent 3.
    std::string digits;
    for (const char* c = buffer; c != e; ++c) {
        if (*c != '.') {
            digits.push_back(*c);
        }
    }
    const int exponent = std::atoi(e + 1);
    const auto count = static_cast<int>(digits.size());

    std::string scientific = digits.substr(0, 1);
    if (count > 1) {
        scientific += "." + digits.substr(1);
    }
    const int magnitude = exponent < 0 ? -exponent : exponent;
    scientific += exponent < 0 ? "e-" : "e+";
    // The exponent has at least two digits, as printf writes it: 5 becomes "05".
    if (magnitude < 10) {
        scientific += '0';
    }
    scientific += std::to_string(magnitude);

    std::string fixed;
    if (exponent < 0) {
        // For 0.00012 the digits are "12" and the exponent is -4, so three zeros follow the point.
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (count <= exponent + 1) {
        // A whole number is written with all its digits, as printf's %.0f gives them.
        std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(value));
        fixed = buffer;
    } else {
        // The point goes after exponent + 1 digits: "12345" with exponent 3 becomes "1234.5".
        const auto point = static_cast<std::size_t>(exponent + 1);
        fixed = digits.substr(0, point) + "." + digits.substr(point);
    }
    // A tie goes to the fixed form: "0.00012" and "1.2e-04" both have 7 characters, so the first
    // is written. 100000 comes out as "1e+05", which is one shorter.
    return Put(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

}  // namespace engine
