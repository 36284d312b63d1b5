#pragma once

#include <charconv>

namespace engine {

// std::from_chars and std::to_chars for doubles, which the web build's libc++ 13 lacks: the
// same results on every build. FromChars reads the general format as from_chars does (no
// leading blanks or '+', "inf" and "nan", out of range for too large and too small a value,
// which is then left as it was); ToChars writes the shortest text that reads back as the same
// double, fixed or scientific, whichever is shorter ("1", "0.5", "1e+21").
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::to_chars_result ToChars(char* first, char* last, double value);

}  // namespace engine
