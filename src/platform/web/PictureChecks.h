#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::web {

// What an encoded picture's own structure says, read before it is decoded: stb_image reads
// past a cut JPEG as if it went on, skips PNG checksums and refuses a huge size with no more
// than "unknown image type", so these walk the file themselves.
struct PictureShape {
    long long width = 0;  // from the header; 0 when there is none
    long long height = 0;
    std::string fault;  // empty when the file is whole, else the reason
};

// Every segment up to the end-of-image marker inside the bytes; the size of the frame header.
// `headerOnly`: the segments up to the frame header, and its size (for knowing a picture by
// its size before it is decoded).
PictureShape JpegShape(const std::vector<std::uint8_t>& bytes, bool headerOnly = false);
// Every chunk inside the bytes with its CRC holding, IHDR first, IEND last; IHDR's size.
// `headerOnly`: IHDR alone.
PictureShape PngShape(const std::vector<std::uint8_t>& bytes, bool headerOnly = false);

}  // namespace platform::web
