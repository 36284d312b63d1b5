/*
 * Converts between UTF-8, UTF-16 and UTF-32 one code point at a time, putting U+FFFD in place of
 * malformed input. Reading goes from bytes through the decoder's method for the encoding, which
 * returns a code point or an end marker, to NextSlow, which splits it into UTF-16 units and keeps
 * the second half of a pair in pendingLow_ for the next call. Writing goes from UTF-16 units
 * through CodePointAt to EncodeUtf8.
 */
#include "localization/Utf.h"

namespace {
constexpr char32_t kReplacement = 0xFFFD;
// Lies above U+10FFFF, so it cannot be confused with a decoded code point.
constexpr char32_t kNone = 0xFFFFFFFF;  // end of input

bool IsHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The code point that starts at text[i], a surrogate pair as one and a lone half as U+FFFD;
// i moves past it.
char32_t CodePointAt(std::u16string_view text, std::size_t& i) {
    const char32_t c = text[i++];
    // The second unit is consumed only when it completes the pair: D800 0041 gives U+FFFD, and the
    // A is still read next.
    if (IsHighSurrogate(c) && i < text.size() && IsLowSurrogate(text[i])) {
        return 0x10000 + ((c - 0xD800) << 10) + (char32_t{text[i++]} - 0xDC00);
    }
    return IsHighSurrogate(c) || IsLowSurrogate(c) ? kReplacement : c;
}

// Must use the same limits as EncodeUtf8: AppendUtf8 sizes its buffer with this and fills it with
// the other, without bounds checks.
std::size_t Utf8Length(char32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// The UTF-8 bytes of one code point, in order, each handed to `put`.
template <class Put>
void EncodeUtf8(char32_t c, Put put) {
    if (c < 0x80) {
        put(c);
        return;
    }
    // Lead byte first, then six bits per continuation byte: U+20AC becomes E2 82 AC.
    if (c < 0x800) {
        put(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
    } else {
        put(0xF0 | (c >> 18));
        put(0x80 | ((c >> 12) & 0x3F));
        put(0x80 | ((c >> 6) & 0x3F));
    }
    put(0x80 | (c & 0x3F));
}

}  // namespace

char32_t UpperCaseLetter(char32_t c) {
    if (c >= U'a' && c <= U'z') {
        return c - U'a' + U'A';
    }
    if (c >= U'\u0430' && c <= U'\u044F') {  // а..я -> А..Я
        return c - 0x20;
    }
    // Stands outside the contiguous range above, and its capital is 0x50 away rather than 0x20.
    if (c == U'\u0451') {  // ё -> Ё
        return U'\u0401';
    }
    return c;
}

char32_t DecodeUtf8(const std::uint8_t*& p, const std::uint8_t* end) {
    const std::uint8_t b0 = *p++;
    if (b0 < 0x80) {
        return b0;
    }
    int need = 0;
    char32_t c = 0;
    // Allowed range of the next continuation byte. Some lead bytes narrow it for the first one.
    std::uint8_t lo = 0x80;
    std::uint8_t hi = 0xBF;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        c = b0 & 0x1Fu;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        c = b0 & 0x0Fu;
        if (b0 == 0xE0) {
            // A lower second byte would be an overlong form of something below U+0800.
            lo = 0xA0;
        } else if (b0 == 0xED) {
            hi = 0x9F;  // no surrogates
        }
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        c = b0 & 0x07u;
        if (b0 == 0xF0) {
            // Likewise, anything lower would encode a value below U+10000.
            lo = 0x90;
        } else if (b0 == 0xF4) {
            hi = 0x8F;  // nothing above U+10FFFF
        }
    } else {
        return kReplacement;
    }
    for (int i = 0; i < need; ++i) {
        // The byte that does not fit stays unread, so E2 82 41 gives one U+FFFD and then A.
        if (p == end || *p < lo || *p > hi) {
            return kReplacement;
        }
        c = (c << 6) | (*p++ & 0x3Fu);
        // The narrowed range applies to the first continuation byte only.
        lo = 0x80;
        hi = 0xBF;
    }
    return c;
}

void AppendCodePoint(std::string& out, char32_t c) {
    EncodeUtf8(c, [&out](char32_t byte) { out += static_cast<char>(byte); });
}

ByteOrderMark DetectByteOrderMark(std::span<const std::uint8_t> b) {
    const std::size_t n = b.size();
    // Tested before UTF-16 LE, whose two-byte mark is also the start of this one.
    if (n >= 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0x00 && b[3] == 0x00) {
        return {TextEncoding::Utf32LE, 4};
    }
    if (n >= 4 && b[0] == 0x00 && b[1] == 0x00 && b[2] == 0xFE && b[3] == 0xFF) {
        return {TextEncoding::Utf32BE, 4};
    }
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        return {TextEncoding::Utf8, 3};
    }
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        return {TextEncoding::Utf16LE, 2};
    }
    if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        return {TextEncoding::Utf16BE, 2};
    }
    return {TextEncoding::Utf8, 0};
}

Utf16Decoder Utf16Decoder::WithByteOrderMark(std::span<const std::uint8_t> bytes) {
    const ByteOrderMark mark = DetectByteOrderMark(bytes);
    // The decoder keeps a view, not a copy, so the bytes must outlive it.
    return Utf16Decoder(bytes.subspan(mark.length), mark.encoding);
}

bool Utf16Decoder::NextSlow(char16_t& unit) {
    char32_t c = kNone;
    switch (encoding_) {
        case TextEncoding::Utf8:
            c = NextUtf8();
            break;
        case TextEncoding::Utf16LE:
        case TextEncoding::Utf16BE:
            // UTF-16 hands out its own units; pairs stay pairs and lone halves become U+FFFD.
            c = NextUtf16(encoding_ == TextEncoding::Utf16BE);
            break;
        case TextEncoding::Utf32LE:
        case TextEncoding::Utf32BE:
            c = NextUtf32(encoding_ == TextEncoding::Utf32BE);
            break;
    }
    if (c == kNone) {
        return false;
    }
    // U+1F600 leaves v = 0xF600, which splits into D83D and DE00.
    if (c >= 0x10000) {
        const char32_t v = c - 0x10000;
        unit = static_cast<char16_t>(0xD800 + (v >> 10));
        // A low half is at least 0xDC00, so zero is free to mean that nothing is pending.
        pendingLow_ = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
        unit = static_cast<char16_t>(c);
    }
    return true;
}

char32_t Utf16Decoder::NextUtf8() {
    if (pos_ >= bytes_.size()) {
        return kNone;
    }
    const std::uint8_t* p = bytes_.data() + pos_;
    const char32_t c = DecodeUtf8(p, bytes_.data() + bytes_.size());
    // DecodeUtf8 consumes at least one byte even when it fails, so the position always advances.
    pos_ = static_cast<std::size_t>(p - bytes_.data());
    return c;
}

char32_t Utf16Decoder::NextUtf16(bool bigEndian) {
    const std::size_t n = bytes_.size();
    auto unitAt = [&](std::size_t at) -> char32_t {
        return bigEndian ? (char32_t{bytes_[at]} << 8) | bytes_[at + 1]
                         : (char32_t{bytes_[at + 1]} << 8) | bytes_[at];
    };
    if (pos_ >= n) {
        return kNone;
    }
    if (n - pos_ < 2) {
        pos_ = n;  // a dangling odd byte
        return kReplacement;
    }
    const char32_t u = unitAt(pos_);
    pos_ += 2;
    if (IsLowSurrogate(u)) {
        return kReplacement;
    }
    if (!IsHighSurrogate(u)) {
        return u;
    }
    if (n - pos_ < 2) {
        return kReplacement;
    }
    const char32_t low = unitAt(pos_);
    // The position stays just after the high half, so the unit that failed to pair is decoded by
    // itself on the next call.
    if (!IsLowSurrogate(low)) {
        return kReplacement;
    }
    pos_ += 2;
    return 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
}

char32_t Utf16Decoder::NextUtf32(bool bigEndian) {
    const std::size_t n = bytes_.size();
    if (pos_ >= n) {
        return kNone;
    }
    if (n - pos_ < 4) {
        // One to three leftover bytes become a single U+FFFD, and the next call reports the end.
        pos_ = n;
        return kReplacement;
    }
    const auto* p = bytes_.data() + pos_;
    pos_ += 4;
    const char32_t c = bigEndian ? (char32_t{p[0]} << 24) | (char32_t{p[1]} << 16) |
                                       (char32_t{p[2]} << 8) | char32_t{p[3]}
                                 : (char32_t{p[3]} << 24) | (char32_t{p[2]} << 16) |
                                       (char32_t{p[1]} << 8) | char32_t{p[0]};
    // This also keeps the bytes FF FF FF FF from being returned as kNone, which would end the
    // decoding early.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return kReplacement;
    }
    return c;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for the whole result: each unit comes from at least one byte, and a four-byte
    // sequence gives only two units.
    out.reserve(text.size());
    Utf16Decoder decoder(std::span<const std::uint8_t>(
                             reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                         TextEncoding::Utf8);
    char16_t unit = 0;
    while (decoder.Next(unit)) {
        out += unit;
    }
    return out;
}

void AppendUtf8(std::string& out, std::u16string_view text) {
    // Size first, then fill in place: no per-byte growth checks.
    std::size_t bytes = 0;
    // Both passes read through CodePointAt, so lone surrogates are counted as the three bytes of
    // U+FFFD that the second pass writes.
    for (std::size_t i = 0; i < text.size();) {
        bytes += Utf8Length(CodePointAt(text, i));
    }
    const std::size_t start = out.size();
    out.resize(start + bytes);
    char* p = out.data() + start;
    const auto put = [&p](char32_t byte) { *p++ = static_cast<char>(byte); };
    for (std::size_t i = 0; i < text.size();) {
        EncodeUtf8(CodePointAt(text, i), put);
    }
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    // Only a lower bound, exact for ASCII; AppendUtf8 grows the string where more is needed.
    out.reserve(text.size());
    AppendUtf8(out, text);
    return out;
}
