#include "localization/PropertiesUtils.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/Resources.h"
#include "localization/Utf.h"

namespace {
// Reader modes.
enum class Mode {
    None,      // ordinary reading
    Slash,     // a backslash was read; the next character is escaped
    Unicode,   // inside \u, collecting four hexadecimal digits
    Continue,  // backslash and CR read; an LF right behind them belongs to the same line break
    KeyDone,   // white space has ended the key; the text has not begun
    Ignore,    // at the start of a continuation line; white space is skipped
};

constexpr std::size_t kKeyOpen = static_cast<std::size_t>(-1);
constexpr std::size_t kInitialLineCapacity = 40;

// The characters of the current logical line: room for 40 at first, doubling when full.
class LineBuffer {
public:
    LineBuffer() : data_(std::make_unique<char16_t[]>(kInitialLineCapacity)) {}

    void Append(char16_t c) {
        if (size_ == capacity_) {
            auto bigger = std::make_unique<char16_t[]>(capacity_ * 2);
            std::copy(data_.get(), data_.get() + size_, bigger.get());
            data_ = std::move(bigger);
            capacity_ *= 2;
        }
        data_[size_++] = c;
    }
    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    void Clear() { size_ = 0; }
    std::u16string_view View() const { return {data_.get(), size_}; }

private:
    std::unique_ptr<char16_t[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = kInitialLineCapacity;
};

bool IsWhiteSpace(char16_t c) {
    if (c <= 0x20) {
        return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    }
    if (c < 0x85) {
        return false;
    }
    // U+0085, U+00A0 and the space, line and paragraph separators.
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

void Store(TextTable& properties, const LineBuffer& line, std::size_t keyLength, bool trailingNul) {
    const std::size_t k = keyLength == kKeyOpen ? line.Size() : keyLength;
    const std::u16string_view all = line.View();
    std::string key = Utf16ToUtf8(all.substr(0, k));
    std::string text = Utf16ToUtf8(all.substr(k));
    if (trailingNul) {
        text += '\0';
    }
    const auto [it, added] = properties.try_emplace(std::move(key), std::move(text));
    if (!added) {
        throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                    it->first);
    }
}
}  // namespace

void PropertiesUtils::Load(TextTable& properties, std::string_view bytes) {
    Load(properties, std::span<const std::uint8_t>(
                         reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void PropertiesUtils::Load(TextTable& properties, std::span<const std::uint8_t> bytes) {
    Utf16Decoder in = Utf16Decoder::WithByteOrderMark(bytes);
    LineBuffer line;
    std::size_t keyLength = kKeyOpen;
    Mode mode = Mode::None;
    char16_t code = 0;
    int digits = 0;
    // Set at the start of the input and after every line end; cleared by appended characters
    // (not by \u escapes).
    bool lineStart = true;

    char16_t c = 0;
    while (in.Next(c)) {
        if (mode == Mode::Slash) {
            switch (c) {
                case u'\n':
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
                    break;  // stands for itself
            }
            line.Append(c);
            lineStart = false;
            mode = Mode::None;
            continue;
        }
        if (mode == Mode::Unicode) {
            const int value = HexValue(c);
            if (value < 0) {
                throw std::invalid_argument("Invalid Unicode sequence: illegal character");
            }
            code = static_cast<char16_t>((code << 4) | value);
            if (++digits == 4) {
                line.Append(code);
                mode = Mode::None;
            }
            continue;
        }
        // A comment only where nothing of an entry has been read on the line yet: a line that
        // began with a separator or a \u escape keeps '#' and '!' as text, so the comment can
        // never swallow the line end and merge the next line into this entry.
        if ((c == u'#' || c == u'!') && lineStart && line.Empty() && keyLength == kKeyOpen) {
            while (in.Next(c) && c != u'\n' && c != u'\r') {
            }
            continue;
        }
        if (c == u'\n' && mode == Mode::Continue) {
            mode = Mode::Ignore;
            continue;
        }
        if (c == u'\n' || c == u'\r') {
            if (!line.Empty() || keyLength == 0) {
                Store(properties, line, keyLength, false);
            }
            line.Clear();
            keyLength = kKeyOpen;
            mode = Mode::None;
            lineStart = true;
            continue;
        }
        if (c == u'\\') {
            if (mode == Mode::KeyDone) {
                keyLength = line.Size();
            }
            mode = Mode::Slash;
            continue;
        }
        if ((c == u':' || c == u'=') && keyLength == kKeyOpen) {
            keyLength = line.Size();
            mode = Mode::None;
            continue;
        }
        if (IsWhiteSpace(c)) {
            if (mode == Mode::Continue) {
                mode = Mode::Ignore;
            }
            if (mode == Mode::Ignore || line.Empty() || line.Size() == keyLength) {
                continue;
            }
            if (keyLength == kKeyOpen) {
                mode = Mode::KeyDone;
                continue;
            }
            line.Append(c);  // white space inside and at the end of the text stays
            continue;
        }
        if (mode == Mode::Ignore || mode == Mode::Continue) {
            mode = Mode::None;
        } else if (mode == Mode::KeyDone) {
            keyLength = line.Size();
            mode = Mode::None;
        }
        line.Append(c);
        lineStart = false;
    }

    if (mode == Mode::Unicode) {
        throw std::invalid_argument("Invalid Unicode sequence: expected format \\uxxxx");
    }
    if (!line.Empty() || keyLength == 0) {
        // A backslash as the very last character stands for U+0000.
        Store(properties, line, keyLength, mode == Mode::Slash);
    }
}

void PropertiesUtils::LoadResources(TextTable& properties,
                                    const std::vector<engine::Resource>& resources) {
    for (const auto& resource : resources) {
        if (!resource.isText) {
            throw std::runtime_error("Not a text resource: " + resource.path);
        }
        Load(properties, std::span<const std::uint8_t>(resource.bytes));
    }
}
