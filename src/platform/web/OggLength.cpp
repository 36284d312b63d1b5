#include "platform/web/OggLength.h"

#include <cstring>

namespace platform::web {
namespace {
std::uint64_t LittleEndian(const std::uint8_t* at, int size) {
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | at[i];
    }
    return value;
}
}  // namespace

float OggVorbisSeconds(const std::vector<std::uint8_t>& bytes) {
    // First page: 27 header bytes, its segment table, then the identification packet:
    // 0x01 "vorbis", version (4), channels (1), sample rate (4, little-endian).
    if (bytes.size() < 28 || std::memcmp(bytes.data(), "OggS", 4) != 0) {
        return 0.0f;
    }
    const std::size_t packet = 27 + std::size_t{bytes[26]};
    if (bytes.size() < packet + 16 || bytes[packet] != 0x01 ||
        std::memcmp(bytes.data() + packet + 1, "vorbis", 6) != 0) {
        return 0.0f;
    }
    const auto rate = static_cast<double>(LittleEndian(bytes.data() + packet + 12, 4));
    if (rate <= 0.0) {
        return 0.0f;
    }
    // The last page that starts inside the bytes and carries a granule position.
    for (std::size_t at = bytes.size() - 27 + 1; at-- > 0;) {
        if (std::memcmp(bytes.data() + at, "OggS", 4) == 0) {
            const std::uint64_t granule = LittleEndian(bytes.data() + at + 6, 8);
            if (granule != ~std::uint64_t{0}) {
                return static_cast<float>(static_cast<double>(granule) / rate);
            }
        }
    }
    return 0.0f;
}

}  // namespace platform::web
