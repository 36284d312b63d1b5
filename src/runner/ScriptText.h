#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The text of a script line as the runner and its commands read and quote it.
namespace script_text {

// Enough to recognise what was meant; a whole 8 KiB line is no help on a terminal.
inline constexpr std::size_t MaxQuotedBytes = 64;

// Script text as a message shows it: control bytes (C0, DEL and C1) escaped, since an ESC or a
// BEL would drive the terminal, and cut after `maxBytes` at a character boundary.
std::string Printable(std::string_view text, std::size_t maxBytes);
// Printable text in single quotes, cut at MaxQuotedBytes.
std::string Quote(std::string_view text);

bool IsBlank(char c);
std::string Trim(const std::string& text);
// The line up to a '#' at its start or after a blank (so NAME#K stays an object path).
std::string StripComment(const std::string& line);
// The UTF-8 characters of a text, blanks left out; false when the text is not well-formed
// UTF-8 (a bad lead byte, an overlong form, a surrogate, beyond U+10FFFF, cut short).
bool SplitUtf8(const std::string& text, std::vector<std::string>& letters);

}  // namespace script_text
