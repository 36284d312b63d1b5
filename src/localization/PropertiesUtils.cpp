#include "localization/PropertiesUtils.h"

#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "engine/Resources.h"
#include "localization/Utf.h"

namespace {
// Reader modes.
enum class Mode : std::uint8_t {
    None,      // ordinary reading
    Slash,     // a backslash was read; the next character is escaped
    Unicode,   // inside \u, collecting four hexadecimal digits
    Continue,  // backslash and CR read; an LF right behind them belongs to the same line break
    KeyDone,   // white space has ended the key; the text has not begun
    Ignore,    // at the start of a continuation line; white space is skipped
};

constexpr std::size_t kKeyOpen = static_cast<std::size_t>(-1);
constexpr std::size_t kNoSurrogate = static_cast<std::size_t>(-1);
constexpr std::size_t kInitialLineCapacity = 40;
constexpr char kReplacementUtf8[] = "\xEF\xBF\xBD";
constexpr std::size_t kReplacementBytes = 3;

// ASCII bytes that end a run of plain characters: in a text a backslash and the line ends; in a
// key also the separators and white space.
constexpr std::uint8_t kEndsText = 1;
constexpr std::uint8_t kEndsKey = 2;
constexpr std::array<std::uint8_t, 128> kAsciiClass = [] {
    std::array<std::uint8_t, 128> classes{};
    for (const char c : {'\\', '\n', '\r'}) {
        classes[static_cast<std::uint8_t>(c)] = kEndsText | kEndsKey;
    }
    for (const char c : {':', '=', ' ', '\t', '\v', '\f'}) {
        classes[static_cast<std::uint8_t>(c)] = kEndsKey;
    }
    return classes;
}();

// The one-character escapes \b \f \n \r \t; every other character after a backslash stands
// for itself (\u and the line ends are handled apart).
constexpr std::array<char, 128> kEscaped = [] {
    std::array<char, 128> escaped{};
    for (std::size_t c = 0; c < escaped.size(); ++c) {
        escaped[c] = static_cast<char>(c);
    }
    escaped['b'] = '\b';
    escaped['f'] = '\f';
    escaped['n'] = '\n';
    escaped['r'] = '\r';
    escaped['t'] = '\t';
    return escaped;
}();

bool IsWhiteSpace(char32_t c) {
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

// Only these lead bytes begin a non-ASCII white-space character.
bool MayBeWhiteSpace(std::uint8_t lead) {
    return lead == 0xC2 || (lead >= 0xE1 && lead <= 0xE3);
}

int HexValue(char32_t c) {
    if (c >= U'0' && c <= U'9') {
        return static_cast<int>(c - U'0');
    }
    if (c >= U'a' && c <= U'f') {
        return static_cast<int>(c - U'a' + 10);
    }
    if (c >= U'A' && c <= U'F') {
        return static_cast<int>(c - U'A' + 10);
    }
    return -1;
}

bool IsHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The length of the well-formed UTF-8 sequence at `p` (whose first byte is 0x80 or more), or 0
// when it is ill-formed.
std::size_t WellFormedLength(const std::uint8_t* p, const std::uint8_t* end) {
    const std::uint8_t b0 = p[0];
    const auto left = end - p;
    auto continuation = [](std::uint8_t b) { return (b & 0xC0) == 0x80; };
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        return left >= 2 && continuation(p[1]) ? 2 : 0;
    }
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        const std::uint8_t lo = b0 == 0xE0 ? 0xA0 : 0x80;
        const std::uint8_t hi = b0 == 0xED ? 0x9F : 0xBF;
        return left >= 3 && p[1] >= lo && p[1] <= hi && continuation(p[2]) ? 3 : 0;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        const std::uint8_t lo = b0 == 0xF0 ? 0x90 : 0x80;
        const std::uint8_t hi = b0 == 0xF4 ? 0x8F : 0xBF;
        return left >= 4 && p[1] >= lo && p[1] <= hi && continuation(p[2]) && continuation(p[3])
                   ? 4
                   : 0;
    }
    return 0;
}

bool IsAsciiBlank(std::uint8_t b) {
    return b == ' ' || b == '\t' || b == '\f' || b == '\v';
}

// Eight bytes at a time: the high bit of each byte of the result is set where `v` holds a byte
// that may end a text run (a backslash, LF, CR, or a byte of a non-ASCII character).
std::uint64_t TextStops(std::uint64_t v) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    auto equal = [](std::uint64_t x) { return ~(((x & kLow7) + kLow7) | x | kLow7); };
    return (v & ~kLow7) | equal(v ^ (kOnes * '\\')) | equal(v ^ (kOnes * '\n')) |
           equal(v ^ (kOnes * '\r'));
}

// The same for a key: the high bit is set where `v` holds a byte below 0x21 (white space, the
// line ends, and other control bytes, which the caller checks one by one), ':', '=', a
// backslash or a byte of a non-ASCII character.
std::uint64_t KeyStops(std::uint64_t v) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    auto equal = [](std::uint64_t x) { return ~(((x & kLow7) + kLow7) | x | kLow7); };
    const std::uint64_t below21 = ~((v & kLow7) + (kOnes * (0x80 - 0x21))) & ~kLow7;
    return (v & ~kLow7) | below21 | equal(v ^ (kOnes * ':')) | equal(v ^ (kOnes * '=')) |
           equal(v ^ (kOnes * '\\'));
}

// Where the plain ASCII characters of a key that start at `p` end.
const std::uint8_t* ScanAsciiKey(const std::uint8_t* p, const std::uint8_t* end) {
    for (;;) {
        if (end - p >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, sizeof word);
            const std::uint64_t stops = KeyStops(word);
            if (stops == 0) {
                p += 8;
                continue;
            }
            p += std::countr_zero(stops) / 8;
        }
        if (p == end || *p >= 0x80 || kAsciiClass[*p] != 0) {
            return p;
        }
        ++p;  // a control byte that is a plain character
    }
}

// Where the plain characters of a text that start at `p` end: at a backslash, a line end,
// ill-formed UTF-8 or the end of the input.
const std::uint8_t* ScanText(const std::uint8_t* p, const std::uint8_t* end) {
    static_assert(std::endian::native == std::endian::little, "the word scan reads bytes in order");
    for (;;) {
        if (end - p >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, sizeof word);
            const std::uint64_t stops = TextStops(word);
            if (stops == 0) {
                p += 8;
                continue;
            }
            p += std::countr_zero(stops) / 8;
        } else if (p == end) {
            return p;
        }
        // Multi-byte characters usually come in runs (a word of Cyrillic): take them one by one.
        while (p < end && *p >= 0x80) {
            if (*p <= 0xDF && end - p >= 2 && *p >= 0xC2 && (p[1] & 0xC0) == 0x80) {
                p += 2;
                continue;
            }
            const std::size_t n = WellFormedLength(p, end);
            if (n == 0) {
                return p;
            }
            p += n;
        }
        if (p == end || (kAsciiClass[*p] & kEndsText) != 0) {
            return p;
        }
        ++p;
    }
}

// The characters of the current logical line as UTF-8: room for 40 bytes at first, doubling
// when full.
class LineBuffer {
public:
    LineBuffer() : data_(std::make_unique<char[]>(kInitialLineCapacity)) {}

    void Append(const void* bytes, std::size_t n) {
        Reserve(n);
        std::memcpy(data_.get() + size_, bytes, n);
        size_ += n;
    }
    void Append(char c) {
        Reserve(1);
        data_[size_++] = c;
    }
    void AppendCodePoint(char32_t c) {
        Reserve(4);
        char* p = data_.get() + size_;
        auto put = [&p](char32_t byte) { *p++ = static_cast<char>(byte); };
        if (c < 0x80) {
            put(c);
        } else if (c < 0x800) {
            put(0xC0 | (c >> 6));
            put(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            put(0xE0 | (c >> 12));
            put(0x80 | ((c >> 6) & 0x3F));
            put(0x80 | (c & 0x3F));
        } else {
            put(0xF0 | (c >> 18));
            put(0x80 | ((c >> 12) & 0x3F));
            put(0x80 | ((c >> 6) & 0x3F));
            put(0x80 | (c & 0x3F));
        }
        size_ = static_cast<std::size_t>(p - data_.get());
    }
    void Truncate(std::size_t size) { size_ = size; }
    void Clear() { size_ = 0; }
    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    std::string_view View() const { return {data_.get(), size_}; }

private:
    void Reserve(std::size_t n) {
        if (capacity_ - size_ >= n) {
            return;
        }
        std::size_t capacity = capacity_ * 2;
        while (capacity - size_ < n) {
            capacity *= 2;
        }
        auto bigger = std::make_unique<char[]>(capacity);
        std::memcpy(bigger.get(), data_.get(), size_);
        data_ = std::move(bigger);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = kInitialLineCapacity;
};

// The format's state machine, run over UTF-8 and building each logical line as UTF-8. The
// format is defined on UTF-16 code units; taking a code point at a time is the same, because
// no rule treats either half of a surrogate pair apart from an ordinary character.
//
// Take() applies the rules to one character. Most lines are a plain key, a separator and a
// plain text: ReadLine() takes such a line whole, straight into the table. Elsewhere, inside a
// key or a text most characters are plain too (the ordinary rule appends them and nothing else
// changes), so runs of them are copied whole, together with the escapes that need no state;
// every other character goes to Take().
class Reader {
public:
    explicit Reader(TextTable& table) : table_(table) {}

    // Entries go into the table as they are read and into its index at the end (or at the
    // first failure), so a repeated key is still reported before any later fault.
    void Read(const std::uint8_t* p, const std::uint8_t* end) {
        try {
            ReadEntries(p, end);
        } catch (...) {
            IndexEntries();
            throw;
        }
        IndexEntries();
    }

private:
    void IndexEntries() {
        if (const auto repeated = table_.IndexAppended()) {
            throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                        *repeated);
        }
    }

    void ReadEntries(const std::uint8_t* p, const std::uint8_t* end) {
        while (p < end) {
            if (mode_ == Mode::None && keyLength_ == kKeyOpen && line_.Empty()) {
                const std::uint8_t* next = ReadLine(p, end);
                if (next != p) {
                    p = next;
                    continue;
                }
            }
            if (mode_ == Mode::Ignore) {
                // A continuation line's leading white space.
                while (p < end && IsAsciiBlank(*p)) {
                    ++p;
                }
                if (p == end) {
                    break;
                }
            }
            if (mode_ == Mode::None) {
                if (keyLength_ == kKeyOpen) {
                    // On an empty line the first character may start a comment.
                    if (!line_.Empty() ||
                        (*p < 0x80 && kAsciiClass[*p] == 0 && *p != '#' && *p != '!')) {
                        p = CopyKeyRun(p, end);
                    }
                } else {
                    if (line_.Size() == keyLength_) {
                        // Before the text: white space is skipped.
                        while (p < end && IsAsciiBlank(*p)) {
                            ++p;
                        }
                    }
                    if (p < end &&
                        (line_.Size() > keyLength_ || (*p < 0x80 && *p != '\n' && *p != '\r'))) {
                        p = CopyTextRun(p, end);
                    }
                }
                if (p == end) {
                    break;
                }
            }
            const char32_t c = *p < 0x80 ? *p++ : DecodeUtf8(p, end);
            Take(c, p, end);
        }
        if (mode_ == Mode::Unicode) {
            throw std::invalid_argument("Invalid Unicode sequence: expected format \\uxxxx");
        }
        if (!line_.Empty() || keyLength_ == 0) {
            // A backslash as the very last character stands for U+0000.
            Store(mode_ == Mode::Slash);
        }
    }

    // At the start of a line: reads a line of the usual shape (plain key, separator, plain
    // text) and appends its entry straight from the input, with no copy into the line buffer.
    // At anything else it stops and leaves the state as the rules would have it there, for
    // the general path to go on from the returned position.
    const std::uint8_t* ReadLine(const std::uint8_t* p, const std::uint8_t* end) {
        while (p < end && IsAsciiBlank(*p)) {
            ++p;
        }
        if (p == end) {
            return p;
        }
        if (*p == '\n' || *p == '\r') {
            return p + 1;  // an empty line stores nothing
        }
        if (*p == '#' || *p == '!') {
            while (p < end) {
                const std::uint8_t b = *p++;
                if (b == '\n' || b == '\r') {
                    break;
                }
            }
            return p;
        }
        const std::uint8_t* const key = p;
        p = ScanAsciiKey(p, end);
        if (p == key) {
            return p;
        }
        const std::string_view keyView(reinterpret_cast<const char*>(key),
                                       static_cast<std::size_t>(p - key));
        const std::uint8_t* const keyEnd = p;
        while (p < end && IsAsciiBlank(*p)) {
            ++p;
        }
        bool separated = false;
        if (p < end && (*p == '=' || *p == ':')) {
            separated = true;
            ++p;
            while (p < end && IsAsciiBlank(*p)) {
                ++p;
            }
        }
        const bool keyEnded = separated || p != keyEnd;
        // The text starts plain: an ASCII character other than a backslash or a line end.
        if (!keyEnded || p == end || *p >= 0x80 || (kAsciiClass[*p] & kEndsText) != 0) {
            line_.Append(keyView.data(), keyView.size());
            if (separated) {
                keyLength_ = keyView.size();
            } else if (keyEnded) {
                mode_ = Mode::KeyDone;
            }
            return p;
        }
        const std::uint8_t* const text = p;
        p = ScanText(p, end);
        const std::string_view textView(reinterpret_cast<const char*>(text),
                                        static_cast<std::size_t>(p - text));
        if (p < end && *p != '\n' && *p != '\r') {
            line_.Append(keyView.data(), keyView.size());
            line_.Append(textView.data(), textView.size());
            keyLength_ = keyView.size();
            return p;
        }
        table_.Append(keyView, textView);
        return p == end ? p : p + 1;
    }

    // Copies plain characters of a key and returns where the first other one starts.
    const std::uint8_t* CopyKeyRun(const std::uint8_t* p, const std::uint8_t* end) {
        const std::uint8_t* run = p;
        while (p < end) {
            const std::uint8_t b = *p;
            if (b < 0x80) {
                if (kAsciiClass[b] != 0) {
                    break;
                }
                ++p;
                continue;
            }
            const std::size_t n = WellFormedLength(p, end);
            if (n == 0) {
                break;  // Take() makes it U+FFFD
            }
            if (MayBeWhiteSpace(b)) {
                const std::uint8_t* next = p;
                if (IsWhiteSpace(DecodeUtf8(next, end))) {
                    break;
                }
            }
            p += n;
        }
        line_.Append(run, static_cast<std::size_t>(p - run));
        return p;
    }

    // Copies plain characters of a text, and the escapes that only append, and returns where
    // the first other character starts. In a text only a backslash and the line ends are
    // special: separators and white space are text.
    const std::uint8_t* CopyTextRun(const std::uint8_t* p, const std::uint8_t* end) {
        for (;;) {
            const std::uint8_t* run = p;
            p = ScanText(p, end);
            line_.Append(run, static_cast<std::size_t>(p - run));
            if (p == end) {
                return p;
            }
            if (*p >= 0x80) {
                DecodeUtf8(p, end);  // ill-formed: skip its maximal subpart
                line_.Append(kReplacementUtf8, kReplacementBytes);
                continue;
            }
            if (*p != '\\' || end - p < 2) {
                return p;
            }
            const std::uint8_t escaped = p[1];
            if (escaped < 0x80 && escaped != '\n' && escaped != '\r' && escaped != 'u') {
                line_.Append(kEscaped[escaped]);
                p += 2;
                continue;
            }
            if (escaped == 'u' && end - p >= 6) {
                char32_t unit = 0;
                int digits = 0;
                for (; digits < 4; ++digits) {
                    const int value = HexValue(p[2 + digits]);
                    if (value < 0) {
                        break;
                    }
                    unit = (unit << 4) | static_cast<char32_t>(value);
                }
                if (digits == 4) {
                    AppendEscapedUnit(unit);
                    p += 6;
                    continue;
                }
            }
            return p;
        }
    }

    // One character by the rules of the format; `p` is just past it.
    void Take(char32_t c, const std::uint8_t*& p, const std::uint8_t* end) {
        if (mode_ == Mode::Slash) {
            TakeEscaped(c);
            return;
        }
        if (mode_ == Mode::Unicode) {
            const int value = HexValue(c);
            if (value < 0) {
                throw std::invalid_argument("Invalid Unicode sequence: illegal character");
            }
            code_ = (code_ << 4) | static_cast<char32_t>(value);
            if (++digits_ == 4) {
                AppendEscapedUnit(code_);
                mode_ = Mode::None;
            }
            return;
        }
        // A comment only where nothing of an entry has been read on the line yet: a line that
        // began with a separator or a \u escape keeps '#' and '!' as text, so the comment can
        // never swallow the line end and merge the next line into this entry. (While the line
        // is empty, the line-start flag is always set.)
        if ((c == U'#' || c == U'!') && line_.Empty() && keyLength_ == kKeyOpen) {
            while (p < end) {
                const std::uint8_t b = *p++;
                if (b == '\n' || b == '\r') {
                    break;
                }
            }
            return;
        }
        if (c == U'\n' && mode_ == Mode::Continue) {
            mode_ = Mode::Ignore;
            return;
        }
        if (c == U'\n' || c == U'\r') {
            if (!line_.Empty() || keyLength_ == 0) {
                Store(false);
            }
            line_.Clear();
            keyLength_ = kKeyOpen;
            mode_ = Mode::None;
            highSurrogateEnd_ = kNoSurrogate;
            return;
        }
        if (c == U'\\') {
            if (mode_ == Mode::KeyDone) {
                keyLength_ = line_.Size();
            }
            mode_ = Mode::Slash;
            return;
        }
        if ((c == U':' || c == U'=') && keyLength_ == kKeyOpen) {
            keyLength_ = line_.Size();
            mode_ = Mode::None;
            return;
        }
        if (IsWhiteSpace(c)) {
            if (mode_ == Mode::Continue) {
                mode_ = Mode::Ignore;
            }
            if (mode_ == Mode::Ignore || line_.Empty() || line_.Size() == keyLength_) {
                return;
            }
            if (keyLength_ == kKeyOpen) {
                mode_ = Mode::KeyDone;
                return;
            }
            line_.AppendCodePoint(c);  // white space inside and at the end of the text stays
            return;
        }
        if (mode_ == Mode::Ignore || mode_ == Mode::Continue) {
            mode_ = Mode::None;
        } else if (mode_ == Mode::KeyDone) {
            keyLength_ = line_.Size();
            mode_ = Mode::None;
        }
        line_.AppendCodePoint(c);
    }

    void TakeEscaped(char32_t c) {
        switch (c) {
            case U'\n':
                mode_ = Mode::Ignore;
                return;
            case U'\r':
                mode_ = Mode::Continue;
                return;
            case U'u':
                mode_ = Mode::Unicode;
                code_ = 0;
                digits_ = 0;
                return;
            default:
                line_.AppendCodePoint(c < 0x80 ? static_cast<char32_t>(kEscaped[c]) : c);
                mode_ = Mode::None;
                return;
        }
    }

    // A \u escape gives one UTF-16 unit. Two escapes that give a surrogate pair, one right
    // after the other in the same key or text, make one character; every other surrogate
    // becomes U+FFFD. A high half is written as U+FFFD at once and replaced when its low half
    // follows.
    void AppendEscapedUnit(char32_t unit) {
        if (IsLowSurrogate(unit) && highSurrogateEnd_ == line_.Size() &&
            keyLength_ != line_.Size()) {
            line_.Truncate(line_.Size() - kReplacementBytes);
            line_.AppendCodePoint(0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00));
            highSurrogateEnd_ = kNoSurrogate;
            return;
        }
        if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            line_.Append(kReplacementUtf8, kReplacementBytes);
            if (IsHighSurrogate(unit)) {
                highSurrogate_ = unit;
                highSurrogateEnd_ = line_.Size();
            }
            return;
        }
        line_.AppendCodePoint(unit);
    }

    void Store(bool trailingNul) {
        if (keyLength_ == kKeyOpen) {
            keyLength_ = line_.Size();
        }
        if (trailingNul) {
            line_.Append('\0');
        }
        const std::string_view all = line_.View();
        table_.Append(all.substr(0, keyLength_), all.substr(keyLength_));
    }

    TextTable& table_;
    LineBuffer line_;  // the logical line so far, key first
    std::size_t keyLength_ = kKeyOpen;
    Mode mode_ = Mode::None;
    char32_t code_ = 0;  // in mode Unicode: the value and the number of digits so far
    int digits_ = 0;
    char32_t highSurrogate_ = 0;  // the last escaped high half, and where its U+FFFD ends
    std::size_t highSurrogateEnd_ = kNoSurrogate;
};

// The shipped files are UTF-8; a file in another encoding is turned into UTF-8 first.
std::string ToUtf8(std::span<const std::uint8_t> bytes, TextEncoding encoding) {
    Utf16Decoder decoder(bytes, encoding);
    std::u16string units;
    units.reserve(bytes.size() / 2);
    char16_t unit = 0;
    while (decoder.Next(unit)) {
        units += unit;
    }
    return Utf16ToUtf8(units);
}
}  // namespace

void PropertiesUtils::Load(TextTable& properties, std::string_view bytes) {
    Load(properties, std::span<const std::uint8_t>(
                         reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void PropertiesUtils::Load(TextTable& properties, std::span<const std::uint8_t> bytes) {
    const ByteOrderMark mark = DetectByteOrderMark(bytes);
    std::span<const std::uint8_t> text = bytes.subspan(mark.length);
    std::string converted;
    if (mark.encoding != TextEncoding::Utf8) {
        converted = ToUtf8(text, mark.encoding);
        text = std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(converted.data()), converted.size());
    }
    // Entries are seldom shorter than 48 bytes, and the table never holds more bytes than the
    // file (bar ill-formed bytes, which grow into U+FFFD): one block and no regrowth.
    properties.reserve(text.size() / 48, text.size());
    Reader(properties).Read(text.data(), text.data() + text.size());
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
