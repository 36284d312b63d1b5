#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Ui.h"
#include "platform/sdl/SdlHandles.h"

namespace platform::sdl {

// Text of text views as pictures, with SDL_ttf. Each text is rendered white once per
// (text, pixel size, bold, wrap width, alignment) and kept in a bounded LRU cache, so a static
// text costs a lookup per frame; colours are applied as a colour modulation when drawing.
class SdlTextRenderer {
public:
    struct Texture {
        SdlPtr<SDL_Surface> surface;  // SDL_ttf's, 32-bit ARGB: what a software renderer blits
        int width = 0;
        int height = 0;
        mutable SdlPtr<SDL_Texture> uploaded;  // see TextureOf
    };

    static constexpr std::size_t MaxTextures = 512;
    static constexpr std::size_t MaxTextureBytes = std::size_t{64} * 1024 * 1024;

    explicit SdlTextRenderer(SDL_Renderer* renderer);
    SdlTextRenderer(const SdlTextRenderer&) = delete;
    SdlTextRenderer& operator=(const SdlTextRenderer&) = delete;

    // The first *.ttf under the resources' fonts/ folder, else DejaVu Sans; empty when neither
    // exists.
    static std::filesystem::path FindFontFile();

    // The texture of a text whose lines are `lineHeightPx` high, wrapped at `wrapWidthPx`
    // (0: only at line breaks). None for an empty text or when no font opens.
    const Texture* Get(std::string_view text, int lineHeightPx, bool bold, int wrapWidthPx,
                       engine::TextAlignment alignment);

    // The text as a texture of the renderer, made on first use (for outputs the scene renderer
    // cannot blit to itself); none when the renderer cannot take it.
    SDL_Texture* TextureOf(const Texture& text);

    std::size_t CachedCount() const { return lru_.size(); }
    void Clear();

private:
    struct Entry {
        std::string key;
        Texture texture;
    };

    // The font at `points` from fontBytes_; null, with SDL_ttf's reason, when it does not open.
    TTF_Font* OpenFont(int points) const;
    TTF_Font* FontFor(int lineHeightPx, bool bold);
    bool EnsureFontFile();
    void Evict();

    TtfLibrary ttf_;  // first: it goes after the fonts and textures
    SDL_Renderer* renderer_;
    std::filesystem::path fontFile_;
    // The font file's bytes, read once: every size opens from them (before the fonts: it goes
    // after them), where a file opened per size would seek and read it afresh for each glyph.
    std::vector<std::uint8_t> fontBytes_;
    bool fontSearched_ = false;
    bool fontFailed_ = false;
    bool renderFailureLogged_ = false;
    float lineSkipPerPoint_ = 0.0f;  // the font's line height per point of size
    std::map<std::pair<int, bool>, SdlPtr<TTF_Font>> fonts_;
    std::list<Entry> lru_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::size_t bytes_ = 0;
    std::string keyScratch_;
};

}  // namespace platform::sdl
