/*
 * Recognises a picture's format from its leading bytes and hands it to TurboJPEG or libpng, which
 * turn it into RGBA pixels or only report its size. Both routes read the header and pass it
 * through one size check before pixel memory is taken, so the size-only call refuses the same
 * dimensions as the full decode. Failures travel as an empty optional, with the reason written
 * through an error pointer that may be null. Writing a PNG is a separate path that shares none of
 * this.
 */
#include "platform/sdl/SdlImageDecoder.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <memory>

namespace platform::sdl {
namespace {
using Bytes = std::vector<std::uint8_t>;

// The length is compared first, so std::equal cannot run past the end of a file shorter than the
// signature; such a file simply does not match.
bool StartsWith(const Bytes& bytes, std::initializer_list<std::uint8_t> magic) {
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

// Returns the empty optional so image decoders can fail in one statement. Callers with another
// return type use it for the message alone and return their own failure value.
std::optional<engine::Image> Fail(std::string* error, const std::string& why) {
    if (error) {
        *error = why;
    }
    return std::nullopt;
}

// Checked before any pixel memory is taken: a 2 MB file may claim gigabytes of pixels.
bool SizeAllowed(long long width, long long height, std::string* error) {
    // The parameters are long long because libpng reports unsigned 32-bit sides: 4294967295 stays
    // that number here and is refused, where an int could turn it into -1.
    if (width > 0 && height > 0 && width <= engine::Image::MaxSide &&
        height <= engine::Image::MaxSide) {
        return true;
    }
    Fail(error, std::to_string(width) + "x" + std::to_string(height) + " pixels, more than the " +
                    std::to_string(engine::Image::MaxSide) + " a side allows");
    return false;
}

using JpegHandle = std::unique_ptr<void, int (*)(tjhandle)>;

// The size of a JPEG's frame header, when allowed.
std::optional<engine::Sprites::Size> JpegSize(const JpegHandle& handle, const Bytes& bytes,
                                              std::string* error) {
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    // Subsampling and colour space are asked for because the call needs somewhere to put them;
    // nothing here uses them.
    if (tjDecompressHeader3(handle.get(), bytes.data(), bytes.size(), &width, &height, &subsampling,
                            &colorspace) != 0) {
        Fail(error, std::string("JPEG: ") + tjGetErrorStr2(handle.get()));
        return std::nullopt;
    }
    if (!SizeAllowed(width, height, error)) {
        return std::nullopt;
    }
    return engine::Sprites::Size{width, height};
}

std::optional<engine::Image> DecodeJpeg(const Bytes& bytes, std::string* error) {
    // The handle destroys itself on each return below; a unique_ptr skips its deleter when the
    // handle is null.
    const JpegHandle handle(tjInitDecompress(), &tjDestroy);
    if (!handle) {
        return Fail(error, "the JPEG decoder does not start");
    }
    const auto size = JpegSize(handle, bytes, error);
    if (!size) {
        return std::nullopt;
    }
    const int width = size->width;
    const int height = size->height;
    engine::Image image;
    image.width = width;
    image.height = height;
    // Four bytes a pixel, so 100 x 50 takes 20000. The product is made in size_t because an int
    // overflows at 2^31 bytes. The decode below passes a pitch of 0, meaning rows packed without
    // gaps, which is what this size assumes.
    image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // A warning is a picture that does not decode whole: a truncated file, corrupt data.
    if (tjDecompress2(handle.get(), bytes.data(), bytes.size(), image.rgba.data(), width, 0, height,
                      TJPF_RGBA, TJFLAG_STOPONWARNING) != 0) {
        return Fail(error, std::string("JPEG: ") + tjGetErrorStr2(handle.get()));
    }
    return image;
}

// After true, the caller owes the png either png_image_finish_read or png_image_free.
bool BeginPng(png_image& png, const Bytes& bytes, std::string* error);

std::optional<engine::Image> DecodePng(const Bytes& bytes, std::string* error) {
    png_image png;
    if (!BeginPng(png, bytes, error)) {
        return std::nullopt;
    }
    // Must follow BeginPng, which stores the file's own format in this field, and precede
    // PNG_IMAGE_SIZE, which works out the buffer from it.
    png.format = PNG_FORMAT_RGBA;
    engine::Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    // Frees what the read holds, whether it succeeds or not.
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        return Fail(error, std::string("PNG: ") + png.message);
    }
    return image;
}

// The size of a PNG's header, when allowed; `png` is left begun on success.
bool BeginPng(png_image& png, const Bytes& bytes, std::string* error) {
    // libpng wants the structure zeroed and its version set before a read begins.
    png = png_image{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        Fail(error, std::string("PNG: ") + png.message);
        return false;
    }
    if (!SizeAllowed(png.width, png.height, error)) {
        // The read has begun by now and holds memory, and the caller will not finish it after a
        // false result.
        png_image_free(&png);
        return false;
    }
    return true;
}

enum class Kind { Jpeg, Png, None };

// Goes by content alone, so a wrong file extension does not matter. Empty input gives None.
Kind KindOf(const Bytes& bytes) {
    if (StartsWith(bytes, {0xFF, 0xD8, 0xFF})) {
        return Kind::Jpeg;
    }
    if (StartsWith(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})) {
        return Kind::Png;
    }
    return Kind::None;
}
}  // namespace

std::optional<engine::Sprites::Size> ReadImageSize(const Bytes& bytes, std::string* error) {
    switch (KindOf(bytes)) {
        case Kind::Jpeg: {
            const JpegHandle handle(tjInitDecompress(), &tjDestroy);
            if (!handle) {
                Fail(error, "the JPEG decoder does not start");
                return std::nullopt;
            }
            return JpegSize(handle, bytes, error);
        }
        case Kind::Png: {
            png_image png;
            if (!BeginPng(png, bytes, error)) {
                return std::nullopt;
            }
            const engine::Sprites::Size size{static_cast<int>(png.width),
                                             static_cast<int>(png.height)};
            // DecodePng leaves this release to png_image_finish_read; here nothing finishes the
            // read, so it is released by hand.
            png_image_free(&png);
            return size;
        }
        case Kind::None:
            break;
    }
    Fail(error, bytes.empty() ? "empty file" : "neither a JPEG nor a PNG picture");
    return std::nullopt;
}

std::optional<engine::Image> DecodeImage(const Bytes& bytes, std::string* error) {
    switch (KindOf(bytes)) {
        case Kind::Jpeg:
            return DecodeJpeg(bytes, error);
        case Kind::Png:
            return DecodePng(bytes, error);
        case Kind::None:
            break;
    }
    return Fail(error, bytes.empty() ? "empty file" : "neither a JPEG nor a PNG picture");
}

void InstallImageDecoder() {
    // The lambdas turn the error reference they receive into the pointer these functions take, so
    // on this path there is always a string to write to.
    engine::Sprites::SetDecoder(
        [](const Bytes& bytes, std::string& error) { return DecodeImage(bytes, &error); },
        [](const Bytes& bytes, std::string& error) { return ReadImageSize(bytes, &error); });
}

bool WritePng(const std::string& file, int width, int height, const std::uint8_t* rgba, int pitch) {
    // Checked before opening, because "wb" empties an existing file: a refused size leaves it
    // untouched.
    if (width <= 0 || height <= 0) {
        return false;
    }
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGBA;
    // libpng counts the row stride in components, not bytes. In this format a component is one
    // byte, so the pitch passes unchanged: 400 for tightly packed rows of 100 pixels.
    bool written = png_image_write_to_stdio(&png, out, 0, rgba, pitch, nullptr) != 0;
    // Buffered bytes reach the file only here: a full disk shows at the flush or the close.
    written = std::fflush(out) == 0 && written;
    // The call stands left of && here and at the flush so that it runs even after an earlier
    // failure; the other way round, a failed write would leave the file open.
    written = std::fclose(out) == 0 && written;
    return written;
}

}  // namespace platform::sdl
