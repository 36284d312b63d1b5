#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Text encodings the game reads. Invalid input never fails: every byte sequence that is not
// valid in its encoding decodes to U+FFFD.
enum class TextEncoding { Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

struct ByteOrderMark {
    TextEncoding encoding = TextEncoding::Utf8;
    std::size_t length = 0;  // bytes of the mark; 0 when there is none
};

// The encoding selected by a leading byte-order mark; UTF-8 without one. FF FE 00 00 is read
// as UTF-32 LE, not as UTF-16 LE followed by U+0000.
ByteOrderMark DetectByteOrderMark(std::span<const std::uint8_t> bytes);

// Pulls UTF-16 code units out of encoded bytes one at a time, so a reader can make a single
// pass over a file without decoding it into a second buffer first.
class Utf16Decoder {
public:
    Utf16Decoder(std::span<const std::uint8_t> bytes, TextEncoding encoding)
        : bytes_(bytes), encoding_(encoding) {}

    // Decodes after the byte-order mark, in the encoding the mark selects.
    static Utf16Decoder WithByteOrderMark(std::span<const std::uint8_t> bytes);

    // The next code unit; false at the end of the input.
    bool Next(char16_t& unit) {
        if (pendingLow_ != 0) {
            unit = pendingLow_;
            pendingLow_ = 0;
            return true;
        }
        if (pos_ >= bytes_.size()) {
            return false;
        }
        if (encoding_ == TextEncoding::Utf8 && bytes_[pos_] < 0x80) {
            unit = bytes_[pos_++];
            return true;
        }
        return NextSlow(unit);
    }

private:
    bool NextSlow(char16_t& unit);
    char32_t NextUtf8();
    char32_t NextUtf16(bool bigEndian);
    char32_t NextUtf32(bool bigEndian);

    std::span<const std::uint8_t> bytes_;
    TextEncoding encoding_;
    std::size_t pos_ = 0;
    char16_t pendingLow_ = 0;  // second half of a surrogate pair still to hand out
};

// One code point of UTF-8 at `p`, which must be before `end`; moves `p` past it. An ill-formed
// sequence gives U+FFFD and consumes its maximal subpart, so decoding resumes at the first byte
// that cannot belong to it.
char32_t DecodeUtf8(const std::uint8_t*& p, const std::uint8_t* end);
// The capital of a letter of the game's two alphabets: Latin a-z and Cyrillic а-я and ё. Every
// other code point comes back as it is (the pools hold capitals only).
char32_t UpperCaseLetter(char32_t c);
// Appends the UTF-8 form of `c`, a code point that is not a surrogate.
void AppendCodePoint(std::string& out, char32_t c);

// Conversions between the UTF-8 used at the edges (tables, views, logs) and the UTF-16 code
// units that answers and the properties reader work on. Invalid sequences and lone
// surrogates become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
// Appends the UTF-8 form of `text` to `out`.
void AppendUtf8(std::string& out, std::u16string_view text);
