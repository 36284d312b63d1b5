#include "engine/Sprite.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <system_error>
#include <thread>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/Context.h"
#include "engine/ContextParts.h"
#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/StartPictures.h"
#include "engine/Threads.h"

namespace engine {
namespace fs = std::filesystem;

struct Sprite::Source {
    std::string path;  // the picture at 1x, "ui/button"
    // Per art set asked for (1x to 3x): the file found for it, once looked for, and whether it
    // failed to decode (then it is not tried, nor logged, again).
    struct Set {
        bool looked = false;
        std::optional<fs::path> file;
        std::string resource;  // its resource path, for the log
        bool failed = false;
    };
    Set sets[Sprites::MaxArtScale + 1];
};

namespace {
SpriteState& State() {
    return Context::Current().Parts().sprites;
}
std::map<std::string, SpritePtr, std::less<>>& Cache() {
    return State().cache;
}

std::string NameOf(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// "ui/button" of the art set `scale`: "ui@2x/button"; the path itself at 1x or without a folder.
std::string InSet(std::string_view path, int scale) {
    const auto slash = path.find('/');
    if (scale <= 1 || slash == std::string_view::npos) {
        return std::string(path);
    }
    return std::string(path.substr(0, slash)) + "@" + std::to_string(scale) + "x" +
           std::string(path.substr(slash));
}

std::string Reason(const std::string& error) {
    return error.empty() ? "no picture" : error;
}

// The file the art set `scale` draws from: its own, or the densest below it that has one, or
// where none below has one (a site that ships only the set its device needs) the least dense
// above.
Sprite::Source::Set& SetFor(Sprite::Source& source, int scale) {
    Sprite::Source::Set& set = source.sets[scale];
    if (!set.looked) {
        set.looked = true;
        for (int s = scale; s >= 1 && !set.file; --s) {
            set.resource = InSet(source.path, s);
            set.file = Resources::Find(set.resource);
        }
        for (int s = scale + 1; s <= Sprites::MaxArtScale && !set.file; ++s) {
            set.resource = InSet(source.path, s);
            set.file = Resources::Find(set.resource);
        }
    }
    return set;
}

// The pixels of a file, or none with the reason. Any thread: it reads and decodes only. With
// `kept`, what the last start kept of the file stands in for decoding it, and what it decodes
// to is kept.
std::optional<Image> DecodeFile(const Sprites::Decoder& decoder, const fs::path& file,
                                std::string& error, StartPictures* kept = nullptr) {
    const auto bytes = Resources::ReadFile(file);
    if (!bytes) {
        error = "the file cannot be read";
        return std::nullopt;
    }
    if (kept) {
        if (std::optional<Image> found = kept->Find(*bytes);
            found && found->width > 0 && found->height > 0) {
            return found;
        }
    }
    auto image = decoder(*bytes, error);
    if (image && (image->width <= 0 || image->height <= 0)) {
        image.reset();
    }
    if (image && kept) {
        kept->Keep(*bytes, *image);
    }
    return image;
}
}  // namespace

Sprite::Sprite(std::string name, std::shared_ptr<const Image> image)
    : name_(std::move(name)),
      width_(image ? image->width : 0),
      height_(image ? image->height : 0),
      image_(std::move(image)) {
    static std::atomic<std::uint64_t> next{1};
    id_ = next.fetch_add(1, std::memory_order_relaxed);
}

Sprite::Sprite(std::string name, std::shared_ptr<Source> source, int width, int height)
    : Sprite(std::move(name), nullptr) {
    source_ = std::move(source);
    width_ = width;
    height_ = height;
    imageScale_ = 0;  // nothing decoded yet
}

namespace {
// What the threads of DecodeAhead made for `sprite` at the art set `scale`, once they are done;
// none when they made nothing for it.
std::optional<DecodingAhead::Job> TakeAhead(const Sprite& sprite, int scale) {
    std::unique_ptr<DecodingAhead>& ahead = State().ahead;
    if (!ahead) {
        return std::nullopt;
    }
    for (auto& thread : ahead->threads) {
        thread.join();
    }
    ahead->threads.clear();
    for (auto& job : ahead->jobs) {
        if (job.sprite == sprite.Id() && job.artScale == scale) {
            DecodingAhead::Job taken = std::move(job);
            job.sprite = 0;
            return taken;
        }
    }
    return std::nullopt;
}
}  // namespace

SpriteState::~SpriteState() {
    if (ahead) {
        for (auto& thread : ahead->threads) {
            thread.join();
        }
    }
}

bool Sprite::HasPixels() const {
    return !source_ || imageScale_ == Sprites::ArtScale();
}

std::string Sprite::File() const {
    if (!source_) {
        return {};
    }
    const auto& file = SetFor(*source_, Sprites::ArtScale()).file;
    return file ? file->string() : std::string();
}

void Sprite::LetGoOfPixels() const {
    if (source_) {
        image_.reset();
        imageScale_ = 0;
        letGo_ = true;
    }
}

const std::shared_ptr<const Image>& Sprite::GetImage() const {
    if (!HasPixels()) {
        const int scale = Sprites::ArtScale();
        Source::Set& set = SetFor(*source_, scale);
        image_.reset();
        imageScale_ = scale;
        letGo_ = false;
        const Sprites::Decoder& decoder = State().decoder;
        if (set.file && !set.failed && decoder) {
            std::string error;
            std::optional<Image> image;
            if (auto ahead = TakeAhead(*this, scale)) {
                image = std::move(ahead->image);
                error = std::move(ahead->error);
            } else {
                image = DecodeFile(decoder, *set.file, error);
            }
            if (image) {
                image_ = std::make_shared<Image>(std::move(*image));
            } else {
                set.failed = true;
                Debug::Log("[Sprites] cannot decode '" + set.resource + "' (" + set.file->string() +
                           "): " + Reason(error));
            }
        }
    }
    return image_;
}

float Sprite::AlphaAt(float u, float v) const {
    const std::shared_ptr<const Image>& image = GetImage();
    if (!image || image->width <= 0 || image->height <= 0) {
        return 0.0f;
    }
    const int x =
        std::clamp(static_cast<int>(u * static_cast<float>(image->width)), 0, image->width - 1);
    const int y = std::clamp(static_cast<int>((1.0f - v) * static_cast<float>(image->height)), 0,
                             image->height - 1);
    const auto index = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image->width) +
                        static_cast<std::size_t>(x)) *
                           4 +
                       3;
    return index < image->rgba.size() ? static_cast<float>(image->rgba[index]) / 255.0f : 0.0f;
}

void Sprites::SetDecoder(Decoder decoder, SizeReader sizeReader) {
    State().decoder = std::move(decoder);
    State().sizeReader = std::move(sizeReader);
}

void Sprites::SetStartPictures(std::shared_ptr<StartPictures> pictures) {
    State().startPictures = std::move(pictures);
}

bool Sprites::HasDecoder() {
    return static_cast<bool>(State().decoder);
}

namespace {
// None when the bytes do not decode; logs why, naming `source`.
SpritePtr DecodeOrLog(const std::vector<std::uint8_t>& bytes, std::string name,
                      const std::string& source) {
    auto& decoder = State().decoder;
    if (!decoder) {
        return nullptr;
    }
    std::string error;
    auto image = decoder(bytes, error);
    if (!image || image->width <= 0 || image->height <= 0) {
        Debug::Log("[Sprites] cannot decode " + source + ": " + Reason(error));
        return nullptr;
    }
    return std::make_shared<Sprite>(std::move(name), std::make_shared<Image>(std::move(*image)));
}

// The resource picture under `path`: known by its header (decoded when first drawn), or decoded
// now without a size reader. A picture whose 1x file is absent is known by the least dense set
// that has it, at its size divided by that set's density (needs a size reader). `found` tells
// whether there was a file (a broken one gives none, logged).
SpritePtr LoadResource(std::string_view path, bool& found) {
    found = false;
    const Sprites::SizeReader& sizeReader = State().sizeReader;
    const bool lazy = sizeReader && State().decoder;
    int scale = 1;
    std::string resource(path);
    auto file = Resources::Find(resource);
    for (int s = 2; !file && lazy && s <= Sprites::MaxArtScale && path.find('/') != path.npos;
         ++s) {
        scale = s;
        resource = InSet(path, s);
        file = Resources::Find(resource);
    }
    auto bytes = file ? Resources::ReadFile(*file) : std::nullopt;
    if (!bytes) {
        return nullptr;
    }
    found = true;
    const std::string source = "'" + resource + "' (" + file->string() + ")";
    if (!lazy) {
        return DecodeOrLog(*bytes, NameOf(path), source);
    }
    std::string error;
    const auto size = sizeReader(*bytes, error);
    if (!size || size->width <= 0 || size->height <= 0) {
        Debug::Log("[Sprites] cannot decode " + source + ": " + Reason(error));
        return nullptr;
    }
    if (size->width % scale != 0 || size->height % scale != 0) {
        Debug::Log("[Sprites] cannot decode " + source + ": " + std::to_string(size->width) + "x" +
                   std::to_string(size->height) + " pixels are not a whole picture at " +
                   std::to_string(scale) + "x");
        return nullptr;
    }
    auto made = std::make_shared<Sprite::Source>();
    made->path = std::string(path);
    // The file just found is the one of its set.
    made->sets[scale].looked = true;
    made->sets[scale].file = *file;
    made->sets[scale].resource = resource;
    return std::make_shared<Sprite>(NameOf(path), std::move(made), size->width / scale,
                                    size->height / scale);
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
    bool found = false;
    SpritePtr sprite = LoadResource(path, found);
    // A broken picture is remembered as broken: it is read and logged once. A missing one is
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
    return LoadResource(path, found);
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
    // A broken picture (none) stays: it is remembered so that it is logged once.
    const std::size_t released = std::erase_if(
        Cache(), [](const auto& entry) { return entry.second && entry.second.use_count() == 1; });
#if defined(__GLIBC__)
    // Hands the freed pages back to the system: the allocator would keep them resident.
    malloc_trim(0);
#endif
    return released;
}

void Sprites::UseArtFor(float pixelsPerUnit) {
    // A hair over a set's density still takes that set: 192.00002 pixels a unit is 2x.
    const float wanted = pixelsPerUnit / Sprite::PixelsPerUnit - 1e-3f;
    int scale = 1;
    while (scale < MaxArtScale && static_cast<float>(scale) < wanted) {
        ++scale;
    }
    State().artScale = scale;
}

int Sprites::ArtScale() {
    return State().artScale;
}

void Sprites::DecodeFor(const DrawList& list) {
    SpriteState& state = State();
    const int scale = state.artScale;
    // The pictures to decode and their files, found here on the main thread; the threads only
    // read and decode.
    struct Job {
        const Sprite* sprite;
        Sprite::Source::Set* set;
        std::optional<Image> image;
        std::string error;
        bool done = false;  // decoded ahead
    };
    std::vector<Job> jobs;
    for (const DrawCommand& command : list.Commands()) {
        const Sprite* sprite = command.sprite;
        if (!sprite || sprite->HasPixels() || sprite->letGo_ ||
            std::any_of(jobs.begin(), jobs.end(),
                        [&](const Job& j) { return j.sprite == sprite; })) {
            continue;
        }
        // Decoded ahead: taken now, with the reason if it did not decode.
        if (auto made = TakeAhead(*sprite, scale)) {
            Sprite::Source::Set& set = SetFor(*sprite->source_, scale);
            jobs.push_back(Job{sprite, &set, std::move(made->image), std::move(made->error)});
            jobs.back().done = true;
            continue;
        }
        Sprite::Source::Set& set = SetFor(*sprite->source_, scale);
        if (set.file && !set.failed) {
            jobs.push_back(Job{sprite, &set, std::nullopt, {}});
        }
    }
    // What was decoded ahead and was not asked for goes.
    state.ahead.reset();
    const auto undone =
        std::count_if(jobs.begin(), jobs.end(), [](const Job& job) { return !job.done; });
    if ((undone < 2 && undone == static_cast<std::ptrdiff_t>(jobs.size())) || !HasThreads ||
        !state.decoder) {
        return;  // GetImage decodes it when the frame draws it
    }
    const Sprites::Decoder decoder = state.decoder;
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();) {
            if (!jobs[i].done) {
                jobs[i].image = DecodeFile(decoder, *jobs[i].set->file, jobs[i].error);
            }
        }
    };
    std::vector<std::thread> threads;
    const std::size_t count = std::min<std::size_t>(
        static_cast<std::size_t>(undone), std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    try {
        for (std::size_t t = 1; t < count; ++t) {
            threads.emplace_back(work);
        }
    } catch (const std::system_error&) {
        // No more threads: this one decodes what the others do not.
    }
    work();
    for (auto& thread : threads) {
        thread.join();
    }
    for (Job& job : jobs) {
        job.sprite->imageScale_ = scale;
        job.sprite->image_.reset();
        if (job.image) {
            job.sprite->image_ = std::make_shared<Image>(std::move(*job.image));
        } else {
            job.set->failed = true;
            Debug::Log("[Sprites] cannot decode '" + job.set->resource + "' (" +
                       job.set->file->string() + "): " + Reason(job.error));
        }
    }
}

void Sprites::DecodeAhead(const Engine& engine) {
    SpriteState& state = State();
    if (!HasThreads || !state.decoder || state.ahead) {
        return;
    }
    DrawList list;
    BuildDrawList(engine, list);
    auto ahead = std::make_unique<DecodingAhead>();
    for (const DrawCommand& command : list.Commands()) {
        const Sprite* sprite = command.sprite;
        if (!sprite || sprite->HasPixels() || sprite->letGo_ || !sprite->source_ ||
            std::any_of(ahead->jobs.begin(), ahead->jobs.end(),
                        [&](const DecodingAhead::Job& j) { return j.sprite == sprite->Id(); })) {
            continue;
        }
        // The files are found here, on the main thread; the threads only read and decode.
        Sprite::Source::Set& set = SetFor(*sprite->source_, state.artScale);
        if (set.file && !set.failed) {
            DecodingAhead::Job job;
            job.sprite = sprite->Id();
            job.artScale = state.artScale;
            job.file = *set.file;
            ahead->jobs.push_back(std::move(job));
        }
    }
    if (ahead->jobs.empty()) {
        return;
    }
    DecodingAhead* jobs = ahead.get();
    const Decoder decoder = state.decoder;
    const std::shared_ptr<StartPictures> kept = state.startPictures;
    const std::size_t count = std::min<std::size_t>(
        jobs->jobs.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    try {
        for (std::size_t t = 0; t < count; ++t) {
            jobs->threads.emplace_back([jobs, decoder, kept] {
                for (std::size_t i; (i = jobs->next.fetch_add(1)) < jobs->jobs.size();) {
                    DecodingAhead::Job& job = jobs->jobs[i];
                    job.image = DecodeFile(decoder, job.file, job.error, kept.get());
                }
            });
        }
    } catch (const std::system_error&) {
        // The threads that started decode it all; with none, the frame decodes as usual.
        if (jobs->threads.empty()) {
            return;
        }
    }
    state.ahead = std::move(ahead);
}

}  // namespace engine
