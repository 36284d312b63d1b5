/*
 * Reads properties text one UTF-16 unit at a time and returns the entries with the error that
 * ended the read, if any. Bytes pass through Utf16Decoder into the state machine in Read, which
 * gathers key and text in one buffer and remembers where the key ends. At each line end, and once
 * more at the end of input, the buffer goes to Table::Store, which splits it, converts both halves
 * to UTF-8 and rejects repeated keys. Errors travel as exceptions up to ReadPropertiesByReference,
 * which turns them into a message.
 */
#include "ReferencePropertiesReader.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <unordered_set>

#include "localization/Utf.h"

namespace {
enum class Mode { None, Slash, Unicode, Continue, KeyDone, Ignore };

// The key has no end yet. This differs from length 0, which is a finished empty key as in
// "=value".
constexpr std::size_t kKeyOpen = static_cast<std::size_t>(-1);

bool IsWhiteSpace(char16_t c) {
    if (c <= 0x20) {
        return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    }
    if (c < 0x85) {
        return false;
    }
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

struct Table {
    // Refers to the caller's result, so entries stored before an exception are kept.
    ReferenceRead& out;
    std::unordered_set<std::string> keys;

    void Store(const std::u16string& line, std::size_t keyLength, bool trailingNul) {
        // The buffer holds no separator: "key = value" arrives as "keyvalue" with length 3. If the
        // key was never closed, the whole line is the key and the text is empty.
        const std::size_t k = keyLength == kKeyOpen ? line.size() : keyLength;
        const std::u16string_view all(line);
        // The halves are converted separately, so a surrogate at the end of the key cannot pair
        // with one at the start of the text.
        std::string key = Utf16ToUtf8(all.substr(0, k));
        std::string text = Utf16ToUtf8(all.substr(k));
        if (trailingNul) {
            text += '\0';
        }
        // Checked before the entry is added, so a duplicate leaves the first one untouched.
        if (!keys.insert(key).second) {
            throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                        key);
        }
        out.entries.emplace_back(std::move(key), std::move(text));
    }
};

void Read(Table& table, std::string_view bytes) {
    Utf16Decoder in = Utf16Decoder::WithByteOrderMark(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    std::u16string line;
    std::size_t keyLength = kKeyOpen;
    Mode mode = Mode::None;
    char16_t code = 0;
    int digits = 0;
    bool lineStart = true;

    char16_t c = 0;
    while (in.Next(c)) {
        if (mode == Mode::Slash) {
            switch (c) {
                case u'\n':
                    // The line goes on after an escaped line end, so the buffer is kept and only
                    // the indentation is dropped.
                    mode = Mode::Ignore;
                    continue;
                case u'\r':
                    mode = Mode::Continue;
                    continue;
                case u'u':
                    mode = Mode::Unicode;
                    code = 0;
                    digits = 0;
                    continue;
                case u'b':
                    c = u'\b';
                    break;
                case u'f':
                    c = u'\f';
                    break;
                case u'n':
                    c = u'\n';
                    break;
                case u'r':
                    c = u'\r';
                    break;
                case u't':
                    c = u'\t';
                    break;
                default:
                    break;
            }
            // Added without the checks below, which is how an escaped separator, space or "#"
            // becomes part of the key or text.
            line += c;
            lineStart = false;
            mode = Mode::None;
            continue;
        }
        if (mode == Mode::Unicode) {
            const int value = HexValue(c);
            if (value < 0) {
                throw std::invalid_argument("Invalid Unicode sequence: illegal character");
            }
            // Each digit shifts the earlier ones up by four bits, so 0, 0, 4, 1 builds 0x0041.
            code = static_cast<char16_t>((code << 4) | value);
            if (++digits == 4) {
                line += code;
                mode = Mode::None;
            }
            continue;
        }
        // A comment needs an untouched line. In "=#x" the key is already closed with length 0, so
        // "#" is text there. The loop also takes the line end, so the next character starts a new
        // line.
        if ((c == u'#' || c == u'!') && lineStart && line.empty() && keyLength == kKeyOpen) {
            while (in.Next(c) && c != u'\n' && c != u'\r') {
            }
            continue;
        }
        if (c == u'\n' && mode == Mode::Continue) {
            mode = Mode::Ignore;
            continue;
        }
        if (c == u'\n' || c == u'\r') {
            // Blank lines store nothing, which also covers the \n of a \r\n pair. A key length of
            // 0 still counts, so a lone "=" gives an entry with empty key and text.
            if (!line.empty() || keyLength == 0) {
                table.Store(line, keyLength, false);
            }
            line.clear();
            keyLength = kKeyOpen;
            mode = Mode::None;
            lineStart = true;
            continue;
        }
        if (c == u'\\') {
            if (mode == Mode::KeyDone) {
                keyLength = line.size();
            }
            mode = Mode::Slash;
            continue;
        }
        // Only the first separator counts. White space before it was never added, so the buffer
        // still has exactly the key's length.
        if ((c == u':' || c == u'=') && keyLength == kKeyOpen) {
            keyLength = line.size();
            mode = Mode::None;
            continue;
        }
        if (IsWhiteSpace(c)) {
            if (mode == Mode::Continue) {
                mode = Mode::Ignore;
            }
            // Skips white space before a key, right after the key's end and in the indentation of
            // a continuation; elsewhere in a text it is kept.
            if (mode == Mode::Ignore || line.empty() || line.size() == keyLength) {
                continue;
            }
            if (keyLength == kKeyOpen) {
                mode = Mode::KeyDone;
                continue;
            }
            line += c;
            continue;
        }
        if (mode == Mode::Ignore || mode == Mode::Continue) {
            mode = Mode::None;
        } else if (mode == Mode::KeyDone) {
            // White space alone separated key and text, as in "key value", so the key ends just
            // before this character.
            keyLength = line.size();
            mode = Mode::None;
        }
        line += c;
        lineStart = false;
    }

    if (mode == Mode::Unicode) {
        throw std::invalid_argument("Invalid Unicode sequence: expected format \\uxxxx");
    }
    // Stores a last line that has no line end. If the input stops right after a backslash, Store
    // adds a NUL to the text.
    if (!line.empty() || keyLength == 0) {
        table.Store(line, keyLength, mode == Mode::Slash);
    }
}
}  // namespace

ReferenceRead ReadPropertiesByReference(std::string_view bytes) {
    ReferenceRead result;
    Table table{result, {}};
    try {
        Read(table, bytes);
    } catch (const std::invalid_argument& e) {
        result.error = e.what();
    }
    return result;
}
