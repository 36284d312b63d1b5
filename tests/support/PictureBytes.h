#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// Encoded pictures for the decoders' tests: real ones from resources/, and real ones edited
// the way a damaged or hostile file would be.
using Bytes = std::vector<std::uint8_t>;

Bytes ResourceBytes(const std::string& path);
// A real PNG whose header claims another size, with a CRC that holds.
Bytes PngClaiming(std::uint32_t width, std::uint32_t height);
// A real JPEG whose frame header claims another size.
Bytes JpegClaiming(std::uint16_t width, std::uint16_t height);
// A grey PNG of any size, its pixels stored without compression.
Bytes StoredPng(int width, int height);

}  // namespace testing_support
