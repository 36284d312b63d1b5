/*
 * Turns JPEG and PNG bytes into RGBA images, or only checks or measures them. Each public reader
 * picks the format by the file's leading bytes, gets a shape from JpegShape or PngShape and lets
 * Refusal judge it; DecodeImage alone goes on to stb_image, which is compiled in here as static
 * code for these two formats. InstallImageDecoder hands the decoding and the measuring to
 * engine::Sprites.
 */
#include "platform/web/WebImageDecoder.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <memory>

#include "platform/web/PictureChecks.h"

#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace platform::web {
namespace {
using Bytes = std::vector<std::uint8_t>;

// The length is compared first, so a short or empty file never makes std::equal read past its end.
bool StartsWith(const Bytes& bytes, std::initializer_list<std::uint8_t> magic) {
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

// Lets a caller report and return in one statement; with a null `error` the reason is dropped.
std::optional<engine::Image> Fail(std::string* error, const std::string& why) {
    if (error) {
        *error = why;
    }
    return std::nullopt;
}

// Why a picture of this shape is refused before any pixel memory is taken (a 2 MB file may
// claim gigabytes of pixels), or empty.
std::string Refusal(const std::string& format, const PictureShape& shape) {
    // Size goes before fault, so a picture that is both too large and damaged is reported as too
    // large. A side of exactly MaxSide passes.
    if (shape.width > engine::Image::MaxSide || shape.height > engine::Image::MaxSide) {
        return std::to_string(shape.width) + "x" + std::to_string(shape.height) +
               " pixels, more than the " + std::to_string(engine::Image::MaxSide) +
               " a side allows";
    }
    return shape.fault.empty() ? std::string() : format + ": " + shape.fault;
}

std::optional<engine::Image> Decode(const Bytes& bytes, const std::string& format,
                                    const PictureShape& shape, std::string* error) {
    if (const std::string refused = Refusal(format, shape); !refused.empty()) {
        return Fail(error, refused);
    }
    // stb_image takes the length as an int, so a longer file must stop before the cast below.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return Fail(error, format + ": the file is too large");
    }
    const auto* data = bytes.data();
    const int size = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // The 4 asks for RGBA whatever the file holds; `channels` only receives the file's own count.
    // The deleter frees the pixels even if the copy below throws.
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(data, size, &width, &height, &channels, 4), &stbi_image_free);
    if (!pixels) {
        return Fail(error, format + ": " + stbi_failure_reason());
    }
    engine::Image image;
    image.width = width;
    image.height = height;
    // Widened before multiplying, so the product is not computed in int: a 2x3 picture copies 2 *
    // 3 * 4 = 24 bytes.
    image.rgba.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(width) *
                                                       static_cast<std::size_t>(height) * 4);
    return image;
}
}  // namespace

std::optional<engine::Image> DecodeImage(const Bytes& bytes, std::string* error) {
    if (StartsWith(bytes, {0xFF, 0xD8, 0xFF})) {
        return Decode(bytes, "JPEG", JpegShape(bytes), error);
    }
    if (StartsWith(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})) {
        return Decode(bytes, "PNG", PngShape(bytes), error);
    }
    return Fail(error, bytes.empty() ? "empty file" : "neither a JPEG nor a PNG picture");
}

// `error` is overwritten on every path, so an old message does not survive a good picture, and its
// emptiness is the result.
bool CheckImage(const Bytes& bytes, std::string& error) {
    if (StartsWith(bytes, {0xFF, 0xD8, 0xFF})) {
        error = Refusal("JPEG", JpegShape(bytes));
    } else if (StartsWith(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})) {
        error = Refusal("PNG", PngShape(bytes));
    } else {
        error = bytes.empty() ? "empty file" : "neither a JPEG nor a PNG picture";
    }
    return error.empty();
}

std::optional<engine::Sprites::Size> ReadImageSize(const Bytes& bytes, std::string* error) {
    std::string format;
    PictureShape shape;
    if (StartsWith(bytes, {0xFF, 0xD8, 0xFF})) {
        format = "JPEG";
        shape = JpegShape(bytes, true);
    } else if (StartsWith(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})) {
        format = "PNG";
        shape = PngShape(bytes, true);
    } else {
        Fail(error, bytes.empty() ? "empty file" : "neither a JPEG nor a PNG picture");
        return std::nullopt;
    }
    if (const std::string refused = Refusal(format, shape); !refused.empty()) {
        Fail(error, refused);
        return std::nullopt;
    }
    // Refusal sets only an upper limit, so a missing or zero side has to be caught here.
    if (shape.width <= 0 || shape.height <= 0) {
        Fail(error, format + ": no size in its header");
        return std::nullopt;
    }
    return engine::Sprites::Size{static_cast<int>(shape.width), static_cast<int>(shape.height)};
}

void InstallImageDecoder() {
    engine::Sprites::SetDecoder(
        [](const Bytes& bytes, std::string& error) { return DecodeImage(bytes, &error); },
        [](const Bytes& bytes, std::string& error) { return ReadImageSize(bytes, &error); });
}

}  // namespace platform::web
