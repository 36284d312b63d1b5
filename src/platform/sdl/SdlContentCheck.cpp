/*
 * Looks for damage in a font or a sound clip held in memory and puts the first fault it finds into
 * words; an empty text means none. Both checks go from cheap to costly: the raw bytes are tested
 * first (font table checksums, Ogg pages), and only then does the real library open the data,
 * SDL_ttf for fonts and the mixer for clips. The libraries read straight from the caller's bytes,
 * so the handles opened on them are all released before a check returns.
 */
#include "platform/sdl/SdlContentCheck.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <ogg/ogg.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <set>

#include "platform/sdl/Mixer.h"
#include "platform/sdl/SdlHandles.h"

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
    // The fixed header takes 12 bytes; the reads of the version and the table count below rely on
    // this.
    if (bytes.size() < 12) {
        return "too short for a font";
    }
    const std::uint32_t version = BigEndian32(bytes.data());
    if (version != 0x00010000u && version != 0x4F54544Fu /* OTTO */ &&
        version != 0x74727565u /* true */) {
        return "not a TrueType or OpenType font";
    }
    const std::size_t tables = std::size_t{bytes[4]} << 8 | bytes[5];
    // Each directory record takes 16 bytes: with 12 tables the directory ends at byte 12 + 192 =
    // 204, and a shorter file is refused before any record is read.
    if (12 + 16 * tables > bytes.size()) {
        return "its table directory is cut short";
    }
    for (std::size_t i = 0; i < tables; ++i) {
        const std::uint8_t* record = bytes.data() + 12 + 16 * i;
        const std::string tag(reinterpret_cast<const char*>(record), 4);
        const std::uint32_t checksum = BigEndian32(record + 4);
        const std::size_t offset = BigEndian32(record + 8);
        const std::size_t length = BigEndian32(record + 12);
        // Offset is tested first so that the subtraction cannot wrap below zero; adding offset and
        // length instead could overflow where size_t has 32 bits.
        if (offset > bytes.size() || length > bytes.size() - offset) {
            return "table '" + tag + "' runs past the end of the file (truncated?)";
        }
        // A table's checksum is the sum of its big-endian 32-bit words, wrapping at 32 bits.
        std::uint32_t sum = 0;
        for (std::size_t at = 0; at < length; at += 4) {
            // The last word is padded with zeros when the length is no multiple of 4: a table of
            // 10 bytes is read at 0, 4 and 8, and the last read copies only 2 bytes.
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

// Control characters, spaces and invisible format marks need no glyph, so a font is not blamed for
// lacking them.
bool IsBlank(char32_t c) {
    return c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
           (c >= 0x205F && c <= 0x206F) || c == 0x3000 || c == 0xFEFF;
}

// Decodes UTF-8 into a set, so a repeated character is probed once and faults come out in
// ascending code order. Malformed input is not reported; a sequence cut off by the end of the text
// yields whatever bits were read.
std::set<char32_t> Characters(std::string_view utf8) {
    std::set<char32_t> characters;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // The mask keeps the payload bits of the lead byte. For E2 82 AC the length is 3 and the
        // mask 0x0F, leaving 2; the two following bytes add six bits each, giving U+20AC.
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

// Keeps the message short: eleven characters give eight codes and "and 3 more".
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

// Hands libogg the whole clip in one go, so a request for more data can only mean the end of the
// file. CheckClip has already ruled out empty and oversized input.
std::string CheckOggPages(const std::vector<std::uint8_t>& bytes) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    std::string fault;
    bool ended = false;
    ogg_page page;
    // A result of 1 is a whole page, 0 means no further page can be completed, and a negative one
    // means bytes had to be skipped to regain sync. The first skip ends the loop.
    for (int result = 0; fault.empty() && (result = ogg_sync_pageout(&sync, &page)) != 0;) {
        if (result < 0) {
            fault = "damaged: a page fails its checksum or bytes lie between pages";
        } else {
            // Overwritten by each page, so in the end it tells whether the final page of the file
            // carries the end-of-stream flag.
            ended = ogg_page_eos(&page) != 0;
        }
    }
    // Bytes still unread after the last whole page are the start of one that never completes.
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
    std::string unavailable;
    const MixerLibrary* mixer = Mixer(&unavailable);
    if (!mixer) {
        return "the mixer is not there to decode it: " + unavailable;
    }
    // The dummy output, open for as long as this lives, when no device is open yet.
    struct DummyOutput {
        explicit DummyOutput(const MixerLibrary& library) : mixer(library), audio(SDL_INIT_AUDIO) {}
        DummyOutput(const DummyOutput&) = delete;
        DummyOutput& operator=(const DummyOutput&) = delete;
        const MixerLibrary& mixer;
        SdlSubsystem audio;
        bool opened = false;
        // The device is closed in the body, before the `audio` member shuts its subsystem down.
        ~DummyOutput() {
            if (opened) {
                mixer.CloseAudio();
            }
        }
    };
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // Declared ahead of the reader and the chunk, so it is destroyed after them and the chunk is
    // freed while the device is still open.
    std::optional<DummyOutput> output;
    if (mixer->QuerySpec(&frequency, &format, &channels) == 0) {
        // The hint has to be set before the audio subsystem starts, as SDL picks its driver then;
        // it is reset straight after so that later starts choose normally.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        output.emplace(*mixer);
        output->opened =
            output->audio.Started() && mixer->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!output->opened) {
            return std::string("the mixer does not start to decode it: ") + SDL_GetError();
        }
    }
    // The reader is closed here, not by the mixer: SDL_mixer 2.6 leaks it when the format is
    // unknown, even when asked to close it.
    const SdlPtr<SDL_RWops> reader(
        SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
    const SdlPtr<Mix_Chunk> chunk(reader ? mixer->LoadWAV_RW(reader.get(), 0) : nullptr);
    if (!chunk) {
        return std::string("does not decode: ") + Mix_GetError();
    }
    return chunk->alen == 0 ? "decodes to no sound" : "";
}
}  // namespace

std::string CheckFont(const std::vector<std::uint8_t>& bytes, std::string_view text) {
    if (std::string fault = CheckFontTables(bytes); !fault.empty()) {
        return fault;
    }
    // Must outlive the font below: locals go in reverse order, so the font is closed before
    // TTF_Quit.
    const TtfLibrary ttf;
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX) || !ttf.Started()) {
        return std::string("SDL_ttf does not start: ") + TTF_GetError();
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands the stream to SDL_ttf, which closes it even when opening fails, so it gets no
    // owning handle here.
    const SdlPtr<TTF_Font> font(rw ? TTF_OpenFontRW(rw, 1, ProbePointSize) : nullptr);
    if (!font) {
        return std::string("SDL_ttf does not open it: ") + TTF_GetError();
    }
    std::vector<char32_t> missing;
    std::vector<char32_t> undrawn;
    for (const char32_t c : Characters(text)) {
        if (!TTF_GlyphIsProvided32(font.get(), c)) {
            missing.push_back(c);
            continue;
        }
        // Only whether a surface comes back matters; the temporary handle frees it at once.
        if (!SdlPtr<SDL_Surface>(
                TTF_RenderGlyph32_Blended(font.get(), c, SDL_Color{255, 255, 255, 255}))) {
            undrawn.push_back(c);
        }
    }
    if (!missing.empty()) {
        return "has no glyph for " + Listed(missing) + " of the texts";
    }
    if (!undrawn.empty()) {
        return "cannot draw " + Listed(undrawn) + ": " + TTF_GetError();
    }
    return {};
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
