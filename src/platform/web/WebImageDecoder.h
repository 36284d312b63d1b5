#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Sprite.h"

namespace platform::web {

// Decodes JPEG or PNG bytes to RGBA with stb_image, synchronously, as engine::Sprites expects,
// on the same terms as the desktop's decoders: the size is read from the header first and a
// picture larger than engine::Image::MaxSide on a side is refused before any pixel memory is
// taken; a truncated or damaged file (a JPEG without its end, a PNG chunk whose checksum fails)
// is refused too, where stb_image would hand back a partly grey picture. On failure returns
// none and, when `error` is given, says why ("JPEG: ...", "PNG: ...").
std::optional<engine::Image> DecodeImage(const std::vector<std::uint8_t>& bytes,
                                         std::string* error = nullptr);
// The width and height the header gives, without decoding, refused on the same terms as a
// decode (too large a side, no header); a fault further on shows only when it is decoded.
std::optional<engine::Sprites::Size> ReadImageSize(const std::vector<std::uint8_t>& bytes,
                                                   std::string* error = nullptr);
// Whether the bytes are a picture DecodeImage would take, found from their structure alone
// (for pictures the browser decodes itself); when not, `error` says why as DecodeImage would.
bool CheckImage(const std::vector<std::uint8_t>& bytes, std::string& error);
// Makes them the decoder and size reader of engine::Sprites: resource pictures decode when a
// frame first shows them.
void InstallImageDecoder();

}  // namespace platform::web
