#include "engine/Sprite.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <map>
#include <thread>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/Context.h"
#include "engine/ContextParts.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Threads.h"

namespace engine {
namespace {
Sprites::Decoder& TheDecoder() {
    return Context::Current().Parts().sprites.decoder;
}
std::map<std::string, SpritePtr, std::less<>>& Cache() {
    return Context::Current().Parts().sprites.cache;
}
}  // namespace

Sprite::Sprite(std::string name, std::shared_ptr<const Image> image)
    : name_(std::move(name)), image_(std::move(image)) {
    static std::atomic<std::uint64_t> next{1};
    id_ = next.fetch_add(1, std::memory_order_relaxed);
}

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

namespace {
// A picture preloaded under `path`, or none when none was.
std::optional<PreloadedPicture> TakePreloaded(std::string_view path) {
    auto& preloaded = Context::Current().Parts().sprites.preloaded;
    const auto it = preloaded.find(path);
    if (it == preloaded.end()) {
        return std::nullopt;
    }
    PreloadedPicture picture = it->second.get();
    preloaded.erase(it);
    return picture;
}

std::string NameOf(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}
}  // namespace

SpriteState::~SpriteState() {
    for (auto& thread : preloaders) {
        thread.join();
    }
}

void Sprites::Preload(std::string_view folder) {
    SpriteState& state = Context::Current().Parts().sprites;
    // Without threads each picture decodes at its first Load instead.
    if (!state.decoder || !HasThreads) {
        return;
    }
    // The files are found here, on the main thread; the threads only read and decode.
    std::vector<std::pair<std::string, std::filesystem::path>> files;
    for (const auto& name : Resources::ListFiles(folder)) {
        const std::string path = std::string(folder) + "/" + name.stem().string();
        if (!state.cache.count(path) && !state.preloaded.count(path)) {
            files.emplace_back(path, name);
        }
    }
    if (files.empty()) {
        return;
    }
    struct Jobs {
        std::vector<std::filesystem::path> files;
        std::vector<std::promise<PreloadedPicture>> results;
        std::atomic<std::size_t> next{0};
        Sprites::Decoder decoder;
    };
    auto jobs = std::make_shared<Jobs>();
    jobs->decoder = state.decoder;
    jobs->results.resize(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        jobs->files.push_back(files[i].second);
        state.preloaded.emplace(files[i].first, jobs->results[i].get_future().share());
    }
    const std::size_t threads = std::min<std::size_t>(
        files.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    for (std::size_t t = 0; t < threads; ++t) {
        state.preloaders.emplace_back([jobs] {
            for (std::size_t i; (i = jobs->next.fetch_add(1)) < jobs->files.size();) {
                PreloadedPicture picture;
                picture.file = jobs->files[i];
                if (auto bytes = Resources::ReadFile(picture.file)) {
                    picture.read = true;
                    picture.image = jobs->decoder(*bytes, picture.error);
                }
                jobs->results[i].set_value(std::move(picture));
            }
        });
    }
}

namespace {
// The resource picture under `path`, from the preloading threads or decoded now; `found` tells
// whether there was a file (a broken one gives none, logged).
SpritePtr DecodeResource(std::string_view path, bool& found) {
    found = false;
    if (auto picture = TakePreloaded(path); picture && picture->read) {
        found = true;
        if (picture->image && picture->image->width > 0 && picture->image->height > 0) {
            return std::make_shared<Sprite>(NameOf(path),
                                            std::make_shared<Image>(std::move(*picture->image)));
        }
        Debug::Log("[Sprites] cannot decode '" + std::string(path) + "' (" +
                   picture->file.string() +
                   "): " + (picture->error.empty() ? "no picture" : picture->error));
        return nullptr;
    }
    const auto file = Resources::Find(path);
    auto bytes = file ? Resources::LoadBytes(path) : std::nullopt;
    if (!bytes) {
        return nullptr;
    }
    found = true;
    return DecodeOrLog(*bytes, NameOf(path),
                       "'" + std::string(path) + "' (" + file->string() + ")");
}
}  // namespace

SpritePtr Sprites::Load(std::string_view path) {
    auto& cache = Cache();
    if (const auto it = cache.find(path); it != cache.end()) {
        return it->second;
    }
    bool found = false;
    SpritePtr sprite = DecodeResource(path, found);
    // A broken picture is remembered as broken: it is decoded and logged once. A missing one is
    // looked for again by a later call.
    if (found) {
        cache.emplace(std::string(path), sprite);
    }
    return sprite;
}

SpritePtr Sprites::LoadOnce(std::string_view path) {
    auto& cache = Cache();
    if (const auto it = cache.find(path); it != cache.end()) {
        return it->second;
    }
    bool found = false;
    return DecodeResource(path, found);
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

std::size_t Sprites::ReleaseUnused() {
    SpriteState& state = Context::Current().Parts().sprites;
    // A broken picture (none) stays: it is remembered so that it is logged once.
    const std::size_t released =
        std::erase_if(
            state.cache,
            [](const auto& entry) { return entry.second && entry.second.use_count() == 1; }) +
        state.preloaded.size();
    // Each waits for its thread first, so nothing is left half-decoded.
    for (auto& [path, picture] : state.preloaded) {
        picture.wait();
    }
    state.preloaded.clear();
#if defined(__GLIBC__)
    // Hands the freed pages back to the system: the allocator would keep them resident.
    malloc_trim(0);
#endif
    return released;
}

}  // namespace engine
