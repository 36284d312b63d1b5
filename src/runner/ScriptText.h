#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The text of a script line as the runner and its commands read and quote it.
namespace script_text {

// Enough to recognise what was meant; a whole 8 KiB line is no help on a terminal.
inline constexpr std::size_t MaxQuotedBytes = 64;

// Script text in a message: in single quotes, control bytes escaped and cut at MaxQuotedBytes
// (engine::Printable).
std::string Quote(std::string_view text);

bool IsBlank(char c);
std::string Trim(const std::string& text);
// The line up to a '#' at its start or after a blank (so NAME#K stays an object path).
std::string StripComment(const std::string& line);
// The UTF-8 characters of a text, blanks left out; false when the text is not well-formed
// UTF-8 (a bad lead byte, an overlong form, a surrogate, beyond U+10FFFF, cut short).
bool SplitUtf8(const std::string& text, std::vector<std::string>& letters);

}  // namespace script_text
