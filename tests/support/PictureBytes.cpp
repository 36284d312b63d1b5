/*
 * Builds encoded pictures as byte vectors, either by patching the size fields of a real resource
 * or by assembling a whole PNG. Both PNG paths share the big-endian writer and the CRC, since PNG
 * stores numbers high byte first and ends each chunk with a checksum. The JPEG path patches sizes
 * only, as a frame header carries no checksum.
 */
#include "support/PictureBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace testing_support {
namespace {
// Overwrites in place, so `at + size` must lie within the vector. With size 2, 0x0102 is shifted
// by 8, then by 0, giving 01 02.
void PutBigEndian(Bytes& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes[at + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(value >> (8 * (size - 1 - i)));
    }
}

void AppendBigEndian(Bytes& bytes, std::uint32_t value) {
    bytes.resize(bytes.size() + 4);
    PutBigEndian(bytes, bytes.size() - 4, value, 4);
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            // The mask is all ones when the low bit is set, else zero.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

void AppendChunk(Bytes& png, const char* type, const Bytes& data) {
    AppendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    // Taken after the length, because the CRC covers only type and data.
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    AppendBigEndian(png, Crc32(png.data() + start, png.size() - start));
}
}  // namespace

Bytes ResourceBytes(const std::string& path) {
    std::ifstream in(std::filesystem::path(PICQUIZ_RESOURCES_DIR) / path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

Bytes PngClaiming(std::uint32_t width, std::uint32_t height) {
    Bytes png = ResourceBytes("ui/icon.png");
    PutBigEndian(png, 16, width, 4);  // IHDR data starts after the signature, length and type
    PutBigEndian(png, 20, height, 4);
    // Covers 4 type bytes and 13 of IHDR data, so it must follow both size edits.
    PutBigEndian(png, 29, Crc32(png.data() + 12, 17), 4);
    return png;
}

Bytes JpegClaiming(std::uint16_t width, std::uint16_t height) {
    Bytes jpeg = ResourceBytes("questions/images/country_brazil.jpg");
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            // Two marker bytes, two of length and one of precision come before the height.
            PutBigEndian(jpeg, i + 5, height, 2);
            PutBigEndian(jpeg, i + 7, width, 2);
            return jpeg;
        }
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

Bytes StoredPng(int width, int height) {
    // Rows of filter byte 0 and grey RGBA, in zlib's stored blocks of at most 65535 bytes.
    Bytes raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), static_cast<std::size_t>(width) * 4, 0x80);
    }
    Bytes zlib = {0x78, 0x01};
    for (std::size_t at = 0; at < raw.size() || raw.empty(); at += 65535) {
        const std::size_t size = std::min<std::size_t>(65535, raw.size() - at);
        // The flag marks the last block: 200 by 100 pixels make 80100 raw bytes, so blocks of
        // 65535 (flag 0) and 14565 (flag 1).
        zlib.push_back(at + size >= raw.size() ? 1 : 0);
        zlib.push_back(static_cast<std::uint8_t>(size));
        zlib.push_back(static_cast<std::uint8_t>(size >> 8));
        zlib.push_back(static_cast<std::uint8_t>(~size));
        zlib.push_back(static_cast<std::uint8_t>(~size >> 8));
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                    raw.begin() + static_cast<std::ptrdiff_t>(at + size));
        if (raw.empty()) {
            break;
        }
    }
    // Adler-32 of the uncompressed bytes, which zlib expects after the last block.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    AppendBigEndian(zlib, (b << 16) | a);

    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    AppendBigEndian(header, static_cast<std::uint32_t>(width));
    AppendBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no interlace
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", zlib);
    AppendChunk(png, "IEND", {});
    return png;
}

}  // namespace testing_support
