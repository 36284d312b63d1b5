/*
 * Turns text into white surfaces with SDL_ttf and keeps them in a cache that drops the least
 * recently used first. Get looks up the text with its size, style, wrapping and alignment; on a
 * miss it takes a font from FontFor, which finds and measures the font file on first need, and
 * renders. TextureOf uploads a surface to the renderer only when asked. Once no font can be used,
 * fontFailed_ stays set and new text yields null.
 */
#include "platform/sdl/SdlTextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace platform::sdl {
namespace fs = std::filesystem;

namespace {
constexpr const char* FallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int ProbePointSize = 100;
constexpr std::size_t MaxFonts = 16;

int WrappedAlign(engine::TextAlignment alignment) {
    switch (alignment) {
        case engine::TextAlignment::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case engine::TextAlignment::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case engine::TextAlignment::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}
}  // namespace

SdlTextRenderer::SdlTextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    if (!ttf_.Started()) {
        engine::Debug::Log(std::string("[SdlText] SDL_ttf does not start, text is not drawn: ") +
                           TTF_GetError());
        fontFailed_ = true;
    }
}

fs::path SdlTextRenderer::FindFontFile() {
    std::vector<fs::path> candidates;
    std::error_code ec;
    const fs::path folder = engine::Resources::Root() / "fonts";
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".ttf") {
            candidates.push_back(it->path());
        }
    }
    // Directory order is unspecified; sorting makes the same file win on every run.
    std::sort(candidates.begin(), candidates.end());
    if (!candidates.empty()) {
        return candidates.front();
    }
    if (fs::is_regular_file(FallbackFont, ec)) {
        return FallbackFont;
    }
    return {};
}

bool SdlTextRenderer::EnsureFontFile() {
    if (fontFailed_) {
        return false;
    }
    // Past the check above, an earlier search has succeeded, since a failed one sets fontFailed_.
    if (fontSearched_) {
        return true;
    }
    fontSearched_ = true;
    // A broken font of the resources is named with SDL_ttf's reason; the system's may stand in.
    TTF_Font* probe = nullptr;
    for (const fs::path& candidate : {FindFontFile(), fs::path(FallbackFont)}) {
        // FindFontFile may itself return the fallback; comparing with the file just tried keeps it
        // from being tried twice.
        if (candidate.empty() || candidate == fontFile_) {
            continue;
        }
        fontFile_ = candidate;
        std::optional<std::vector<std::uint8_t>> bytes = engine::Resources::ReadFile(candidate);
        if (!bytes) {
            engine::Debug::Log("[SdlText] cannot read the font " + candidate.string());
            continue;
        }
        fontBytes_ = std::move(*bytes);
        probe = OpenFont(ProbePointSize);
        if (probe) {
            break;
        }
        engine::Debug::Log("[SdlText] cannot open the font " + candidate.string() + ": " +
                           TTF_GetError());
    }
    // Owns the probe from here, so it is closed on return; it serves only to measure.
    const SdlPtr<TTF_Font> probed(probe);
    if (!probe) {
        engine::Debug::Log("[SdlText] no font opens (resources/fonts/*.ttf, " +
                           std::string(FallbackFont) + "), text is not drawn");
        fontFailed_ = true;
        return false;
    }
    // Line height per point, measured at a large size to keep rounding small: a line skip of 116
    // at 100 points gives 1.16. The minimum of 1 keeps FontFor from dividing by zero.
    lineSkipPerPoint_ = static_cast<float>(std::max(1, TTF_FontLineSkip(probe))) / ProbePointSize;
    return true;
}

// The font reads from fontBytes_ for as long as it is open, so those bytes must not change or go
// away while fonts_ holds any. The 1 hands the stream to SDL_ttf, which closes it with the font or
// on failure. The caller owns the result.
TTF_Font* SdlTextRenderer::OpenFont(int points) const {
    SDL_RWops* bytes = SDL_RWFromConstMem(
        fontBytes_.data(),
        static_cast<int>(std::min<std::size_t>(fontBytes_.size(), SDL_MAX_SINT32)));
    return bytes ? TTF_OpenFontRW(bytes, 1, points) : nullptr;
}

TTF_Font* SdlTextRenderer::FontFor(int lineHeightPx, bool bold) {
    const auto key = std::make_pair(lineHeightPx, bold);
    if (const auto it = fonts_.find(key); it != fonts_.end()) {
        return it->second.get();
    }
    if (!EnsureFontFile()) {
        return nullptr;
    }
    // Checked before opening, so at most MaxFonts fonts are held. Clearing also ends the life of
    // textures that Get returned earlier.
    if (fonts_.size() >= MaxFonts) {
        // Sizes change only with the window size: start over rather than track use.
        Clear();
        fonts_.clear();
    }
    // With 1.16 pixels per point, a line height of 29 pixels gives 25 points. Tiny heights still
    // get 1 point.
    const int points = std::max(
        1, static_cast<int>(std::lround(static_cast<float>(lineHeightPx) / lineSkipPerPoint_)));
    TTF_Font* font = OpenFont(points);
    if (!font) {
        return nullptr;
    }
    if (bold) {
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    fonts_.emplace(key, SdlPtr<TTF_Font>(font));
    return font;
}

// The returned pointer belongs to the cache and may dangle after a later Get or Clear, so use it
// before asking for more text.
const SdlTextRenderer::Texture* SdlTextRenderer::Get(std::string_view text, int lineHeightPx,
                                                     bool bold, int wrapWidthPx,
                                                     engine::TextAlignment alignment) {
    if (text.empty() || lineHeightPx <= 0) {
        return nullptr;
    }
    // The key is built in a reused member to spare allocations on hits. "Hi" at 20 pixels, bold,
    // wrapped at 300, becomes Hi, the separator, 20b300 and one character for the alignment.
    // Colour is no part of it.
    keyScratch_.assign(text);
    keyScratch_ += '\x1f';
    keyScratch_ += std::to_string(lineHeightPx);
    keyScratch_ += bold ? 'b' : 'r';
    keyScratch_ += std::to_string(std::max(0, wrapWidthPx));
    keyScratch_ += static_cast<char>('0' + static_cast<int>(alignment));
    if (const auto it = index_.find(keyScratch_); it != index_.end()) {
        // Splicing moves the entry to the front without invalidating the iterators stored in
        // index_.
        lru_.splice(lru_.begin(), lru_, it->second);
        return &it->second->texture;
    }
    TTF_Font* font = FontFor(lineHeightPx, bold);
    if (!font) {
        return nullptr;
    }
    // Set before each rendering, because one cached font serves all alignments.
    TTF_SetFontWrappedAlign(font, WrappedAlign(alignment));
    const SDL_Color white{255, 255, 255, 255};
    SdlPtr<SDL_Surface> surface(TTF_RenderUTF8_Blended_Wrapped(
        font, std::string(text).c_str(), white, static_cast<Uint32>(std::max(0, wrapWidthPx))));
    if (!surface) {
        if (!renderFailureLogged_) {
            renderFailureLogged_ = true;  // once: it would repeat every frame
            engine::Debug::Log("[SdlText] cannot draw text with the font " + fontFile_.string() +
                               ": " + TTF_GetError());
        }
        return nullptr;
    }
    const int width = surface->w;
    const int height = surface->h;
    Texture made{std::move(surface), width, height, nullptr};
    bytes_ += static_cast<std::size_t>(made.width) * static_cast<std::size_t>(made.height) * 4;
    lru_.push_front(Entry{keyScratch_, std::move(made)});
    index_.emplace(keyScratch_, lru_.begin());
    Evict();
    return &lru_.front().texture;
}

// Uploads on first use and keeps the texture with its entry. A failed upload leaves null, so the
// next call tries again.
SDL_Texture* SdlTextRenderer::TextureOf(const Texture& text) {
    if (!text.uploaded) {
        text.uploaded.reset(SDL_CreateTextureFromSurface(renderer_, text.surface.get()));
        if (text.uploaded) {
            SDL_SetTextureBlendMode(text.uploaded.get(), SDL_BLENDMODE_BLEND);
        }
    }
    return text.uploaded.get();
}

void SdlTextRenderer::Evict() {
    // The newest entry always stays, even when it alone exceeds MaxTextureBytes, because Get
    // returns a pointer to it right after this.
    while (lru_.size() > 1 && (lru_.size() > MaxTextures || bytes_ > MaxTextureBytes)) {
        Entry& last = lru_.back();
        // Must match the sum Get added: 200 by 50 pixels count as 40000 bytes both times.
        bytes_ -= static_cast<std::size_t>(last.texture.width) *
                  static_cast<std::size_t>(last.texture.height) * 4;
        // Before pop_back, which destroys the key.
        index_.erase(last.key);
        lru_.pop_back();
    }
}

void SdlTextRenderer::Clear() {
    lru_.clear();
    index_.clear();
    bytes_ = 0;
}

}  // namespace platform::sdl
