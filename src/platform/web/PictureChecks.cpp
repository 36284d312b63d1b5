/*
 * Walks the encoded bytes of a JPEG or PNG picture without decoding any pixels, and reports the
 * size its header gives and the first fault that stops the walk. Both walkers step from one
 * length-prefixed block to the next and check that a block lies inside the bytes before moving
 * past it, so a cut file ends the loop and gets the closing fault. A size already read is kept
 * beside a fault.
 */
#include "platform/web/PictureChecks.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace platform::web {
namespace {
using Bytes = std::vector<std::uint8_t>;

// Reads without a bounds check: the caller must have made sure that at + size lies inside the
// bytes. The bytes 0x01 0x2C give 300.
std::uint32_t BigEndian(const Bytes& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

// Built on the first call and shared afterwards. Entry n is the remainder of the single byte n,
// shifted out lowest bit first, which is the bit order PNG's checksum uses.
const std::array<std::uint32_t, 256>& CrcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> made{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            made[n] = c;
        }
        return made;
    }();
    return table;
}

// Starts from all ones and inverts at the end, as PNG requires. The four letters "IEND" alone, the
// checksum input of an empty last chunk, give 0xAE426082.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc = CrcTable()[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    }
    return ~crc;
}

bool IsStandalone(std::uint8_t marker) {
    // TEM, RST0..7, SOI, EOI carry no length.
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9);
}

// The start-of-frame markers, which carry the size: SOF0..15 but DHT, JPG and DAC.
bool IsFrameHeader(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

PictureShape Shape(const PictureShape& size, std::string fault) {
    return {size.width, size.height, std::move(fault)};
}
}  // namespace

PictureShape JpegShape(const Bytes& bytes, bool headerOnly) {
    PictureShape shape;
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
        return Shape(shape, "not a JPEG file");
    }
    std::size_t at = 2;
    bool scanned = false;
    while (at + 1 < bytes.size()) {
        if (bytes[at] != 0xFF) {
            return Shape(shape, "a segment does not start with a marker");
        }
        std::uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill bytes before a marker
            ++at;
            continue;
        }
        // Must come before the standalone test, which also accepts 0xD9 and would step over the
        // end marker. An end marker with no scan before it is a fault, even though the segments
        // themselves were sound.
        if (marker == 0xD9) {
            return Shape(shape, scanned ? "" : "the file ends before its picture data");
        }
        if (IsStandalone(marker)) {
            at += 2;
            continue;
        }
        if (at + 4 > bytes.size()) {
            break;
        }
        const std::size_t length = BigEndian(bytes, at + 2, 2);
        // Tested before the whole segment is known to be present, so the size is still reported
        // when the file is cut further on in this segment. After the marker and the length come
        // one precision byte, then height, then width.
        if (IsFrameHeader(marker) && length >= 7 && at + 9 <= bytes.size()) {
            shape.height = BigEndian(bytes, at + 5, 2);
            shape.width = BigEndian(bytes, at + 7, 2);
            if (headerOnly) {
                return shape;
            }
        }
        // The length counts its own two bytes but not the marker, so less than 2 is impossible. A
        // length of 17 moves on by 19.
        if (length < 2 || at + 2 + length > bytes.size()) {
            break;
        }
        at += 2 + length;
        if (marker != 0xDA) {
            continue;
        }
        // The entropy-coded data of a scan runs to the next marker that is not a stuffed zero
        // or a restart.
        scanned = true;
        while (at + 1 < bytes.size()) {
            if (bytes[at] == 0xFF && bytes[at + 1] != 0x00 &&
                !(bytes[at + 1] >= 0xD0 && bytes[at + 1] <= 0xD7)) {
                break;
            }
            ++at;
        }
    }
    return Shape(shape, "Premature end of JPEG file");
}

PictureShape PngShape(const Bytes& bytes, bool headerOnly) {
    PictureShape shape;
    static constexpr std::array<std::uint8_t, 8> Signature = {0x89, 'P',  'N',  'G',
                                                              '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < Signature.size() ||
        !std::equal(Signature.begin(), Signature.end(), bytes.begin())) {
        return Shape(shape, "not a PNG file");
    }
    std::size_t at = Signature.size();
    bool first = true;
    while (at + 12 <= bytes.size()) {
        const std::size_t length = BigEndian(bytes, at, 4);
        // Written as a subtraction because at + 12 + length could wrap where std::size_t has 32
        // bits. The loop condition keeps the right side from going below zero.
        if (length > bytes.size() - at - 12) {
            break;
        }
        const std::string type(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               bytes.begin() + static_cast<std::ptrdiff_t>(at + 8));
        if (first && (type != "IHDR" || length < 8)) {
            return Shape(shape, "IHDR: missing");
        }
        if (first) {
            shape.width = BigEndian(bytes, at + 8, 4);
            shape.height = BigEndian(bytes, at + 12, 4);
        }
        first = false;
        // The checksum covers the type and the data but not the length field. An IHDR of 13 data
        // bytes at offset 8 has its checksum at 29, and the next chunk starts at 33.
        if (Crc32(bytes.data() + at + 4, length + 4) != BigEndian(bytes, at + 8 + length, 4)) {
            return Shape(shape, type + ": CRC error");
        }
        if (type == "IEND" || headerOnly) {
            return Shape(shape, "");
        }
        at += 12 + length;
    }
    return Shape(shape, "Not enough image data");
}

}  // namespace platform::web
