#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Sprite.h"

namespace engine {

// What the first frame's pictures decoded to at the last start, kept by the platform (in its
// data folder) so that the next start reads them instead of decoding them again: a start is
// otherwise mostly PNG decoding. Only Sprites::DecodeAhead uses it, from its threads, so both
// calls may come from several threads at once. A store that cannot read or write is an empty
// one: it never fails a picture.
class StartPictures {
public:
    virtual ~StartPictures() = default;
    // The pixels that these encoded bytes decoded to, when kept whole; none otherwise.
    virtual std::optional<Image> Find(const std::vector<std::uint8_t>& encoded) = 0;
    // Keeps what the encoded bytes decoded to, for the next start.
    virtual void Keep(const std::vector<std::uint8_t>& encoded, const Image& image) = 0;
};

}  // namespace engine
