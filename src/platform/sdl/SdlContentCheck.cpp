#include "platform/sdl/SdlContentCheck.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <ogg/ogg.h>

#include <cstdio>
#include <cstring>
#include <set>

namespace platform::sdl {
namespace {
constexpr int ProbePointSize = 24;
constexpr std::size_t MaxListed = 8;

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// The table directory of an sfnt font (TrueType, OpenType): a truncated or damaged file shows
// here, where FreeType would open it and fail only on what a player later needs.
std::string CheckFontTables(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 12) {
        return "too short for a font";
    }
    const std::uint32_t version = BigEndian32(bytes.data());
    if (version != 0x00010000u && version != 0x4F54544Fu /* OTTO */ &&
        version != 0x74727565u /* true */) {
        return "not a TrueType or OpenType font";
    }
    const std::size_t tables = std::size_t{bytes[4]} << 8 | bytes[5];
    if (12 + 16 * tables > bytes.size()) {
        return "its table directory is cut short";
    }
    for (std::size_t i = 0; i < tables; ++i) {
        const std::uint8_t* record = bytes.data() + 12 + 16 * i;
        const std::string tag(reinterpret_cast<const char*>(record), 4);
        const std::uint32_t checksum = BigEndian32(record + 4);
        const std::size_t offset = BigEndian32(record + 8);
        const std::size_t length = BigEndian32(record + 12);
        if (offset > bytes.size() || length > bytes.size() - offset) {
            return "table '" + tag + "' runs past the end of the file (truncated?)";
        }
        std::uint32_t sum = 0;
        for (std::size_t at = 0; at < length; at += 4) {
            std::uint8_t word[4] = {0, 0, 0, 0};
            std::memcpy(word, bytes.data() + offset + at, std::min<std::size_t>(4, length - at));
            // The checksum of 'head' leaves out its whole-file adjustment (bytes 8 to 11).
            sum += tag == "head" && at == 8 ? 0 : BigEndian32(word);
        }
        if (sum != checksum) {
            return "table '" + tag + "' fails its checksum (damaged)";
        }
    }
    return {};
}

bool IsBlank(char32_t c) {
    return c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
           (c >= 0x205F && c <= 0x206F) || c == 0x3000 || c == 0xFEFF;
}

std::set<char32_t> Characters(std::string_view utf8) {
    std::set<char32_t> characters;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        char32_t c = length == 1 ? lead : static_cast<char32_t>(lead & (0x7Fu >> length));
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
            c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        }
        if (!IsBlank(c)) {
            characters.insert(c);
        }
        i += length;
    }
    return characters;
}

std::string Listed(const std::vector<char32_t>& characters) {
    std::string text;
    for (std::size_t i = 0; i < characters.size() && i < MaxListed; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "%sU+%04X", i == 0 ? "" : ", ",
                      static_cast<unsigned>(characters[i]));
        text += code;
    }
    if (characters.size() > MaxListed) {
        text += " and " + std::to_string(characters.size() - MaxListed) + " more";
    }
    return text;
}

std::string CheckOggPages(const std::vector<std::uint8_t>& bytes) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    std::string fault;
    bool ended = false;
    ogg_page page;
    for (int result = 0; fault.empty() && (result = ogg_sync_pageout(&sync, &page)) != 0;) {
        if (result < 0) {
            fault = "damaged: a page fails its checksum or bytes lie between pages";
        } else {
            ended = ogg_page_eos(&page) != 0;
        }
    }
    if (fault.empty() && sync.fill > sync.returned) {
        fault = "truncated: its last page is cut short";
    } else if (fault.empty() && !ended) {
        fault = "truncated: the stream has no last page";
    }
    ogg_sync_clear(&sync);
    return fault;
}

// Decodes with the mixer as the game does; the mixer needs an output format, so when no device
// is open it opens the dummy driver for the while.
std::string DecodeWithMixer(const std::vector<std::uint8_t>& bytes) {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    const bool mustOpen = Mix_QuerySpec(&frequency, &format, &channels) == 0;
    if (mustOpen) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
                             Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!started) {
            const std::string why = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return "the mixer does not start to decode it: " + why;
        }
    }
    std::string fault;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // Closed here: SDL_mixer 2.6 leaks it when the format is unknown, even when asked to close.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
    if (rw) {
        SDL_RWclose(rw);
    }
    if (!chunk) {
        fault = std::string("does not decode: ") + Mix_GetError();
    } else if (chunk->alen == 0) {
        fault = "decodes to no sound";
    }
    if (chunk) {
        Mix_FreeChunk(chunk);
    }
    if (mustOpen) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return fault;
}
}  // namespace

std::string CheckFont(const std::vector<std::uint8_t>& bytes, std::string_view text) {
    if (std::string fault = CheckFontTables(bytes); !fault.empty()) {
        return fault;
    }
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX) || TTF_Init() != 0) {
        return std::string("SDL_ttf does not start: ") + TTF_GetError();
    }
    std::string fault;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, ProbePointSize) : nullptr;
    if (!font) {
        fault = std::string("SDL_ttf does not open it: ") + TTF_GetError();
    } else {
        std::vector<char32_t> missing;
        std::vector<char32_t> undrawn;
        for (const char32_t c : Characters(text)) {
            if (!TTF_GlyphIsProvided32(font, c)) {
                missing.push_back(c);
                continue;
            }
            SDL_Surface* glyph = TTF_RenderGlyph32_Blended(font, c, SDL_Color{255, 255, 255, 255});
            if (!glyph) {
                undrawn.push_back(c);
            }
            SDL_FreeSurface(glyph);
        }
        if (!missing.empty()) {
            fault = "has no glyph for " + Listed(missing) + " of the texts";
        } else if (!undrawn.empty()) {
            fault = "cannot draw " + Listed(undrawn) + ": " + TTF_GetError();
        }
        TTF_CloseFont(font);
    }
    TTF_Quit();
    return fault;
}

std::string CheckClip(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) {
        return "empty file";
    }
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        return "too large";
    }
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        if (std::string fault = CheckOggPages(bytes); !fault.empty()) {
            return fault;
        }
    }
    return DecodeWithMixer(bytes);
}

}  // namespace platform::sdl
