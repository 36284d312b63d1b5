#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// The text of a file that holds a secret (a password in a cloud address): read only when it is
// a regular file that no one but its owner may read or write, so the secret stays the owner's.
// None when it is not; `error` then says why in one line, naming the file and never its text.
// Line breaks and blanks around the text are dropped.
std::optional<std::string> ReadPrivateFile(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::string& error);
