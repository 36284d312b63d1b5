#include "engine/Sprite.h"

#include <algorithm>
#include <map>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {
namespace {
Sprites::Decoder& TheDecoder() {
    static Sprites::Decoder decoder;
    return decoder;
}
std::map<std::string, SpritePtr, std::less<>>& Cache() {
    static std::map<std::string, SpritePtr, std::less<>> cache;
    return cache;
}
}  // namespace

float Sprite::AlphaAt(float u, float v) const {
    if (!image_ || image_->width <= 0 || image_->height <= 0) {
        return 0.0f;
    }
    const int x =
        std::clamp(static_cast<int>(u * static_cast<float>(image_->width)), 0, image_->width - 1);
    const int y = std::clamp(static_cast<int>((1.0f - v) * static_cast<float>(image_->height)), 0,
                             image_->height - 1);
    const auto index = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image_->width) +
                        static_cast<std::size_t>(x)) *
                           4 +
                       3;
    return index < image_->rgba.size() ? static_cast<float>(image_->rgba[index]) / 255.0f : 0.0f;
}

void Sprites::SetDecoder(Decoder decoder) {
    TheDecoder() = std::move(decoder);
}

bool Sprites::HasDecoder() {
    return static_cast<bool>(TheDecoder());
}

namespace {
// None when the bytes do not decode; logs why, naming `source`.
SpritePtr DecodeOrLog(const std::vector<std::uint8_t>& bytes, std::string name,
                      const std::string& source) {
    auto& decoder = TheDecoder();
    if (!decoder) {
        return nullptr;
    }
    std::string error;
    auto image = decoder(bytes, error);
    if (!image || image->width <= 0 || image->height <= 0) {
        Debug::Log("[Sprites] cannot decode " + source + ": " +
                   (error.empty() ? "no picture" : error));
        return nullptr;
    }
    return std::make_shared<Sprite>(std::move(name), std::make_shared<Image>(std::move(*image)));
}
}  // namespace

SpritePtr Sprites::Decode(const std::vector<std::uint8_t>& bytes, std::string name) {
    const std::string source = "'" + name + "'";
    return DecodeOrLog(bytes, std::move(name), source);
}

SpritePtr Sprites::Load(std::string_view path) {
    auto& cache = Cache();
    if (const auto it = cache.find(path); it != cache.end()) {
        return it->second;
    }
    const auto file = Resources::Find(path);
    auto bytes = file ? Resources::LoadBytes(path) : std::nullopt;
    if (!bytes) {
        return nullptr;  // missing: a later call looks again
    }
    const auto slash = path.rfind('/');
    SpritePtr sprite = DecodeOrLog(
        *bytes, std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)),
        "'" + std::string(path) + "' (" + file->string() + ")");
    // A broken picture is remembered as broken: it is decoded and logged once.
    cache.emplace(std::string(path), sprite);
    return sprite;
}

SpritePtr Sprites::Solid(int width, int height, std::uint32_t rgba, std::string name) {
    auto image = std::make_shared<Image>();
    image->width = width;
    image->height = height;
    image->rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < image->rgba.size(); i += 4) {
        image->rgba[i] = static_cast<std::uint8_t>(rgba >> 24);
        image->rgba[i + 1] = static_cast<std::uint8_t>(rgba >> 16);
        image->rgba[i + 2] = static_cast<std::uint8_t>(rgba >> 8);
        image->rgba[i + 3] = static_cast<std::uint8_t>(rgba);
    }
    return std::make_shared<Sprite>(std::move(name), std::move(image));
}

void Sprites::ClearCache() {
    Cache().clear();
}

}  // namespace engine
