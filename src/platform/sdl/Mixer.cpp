/*
 * Loads SDL_mixer at run time and hands out its functions as a table. The first call of Mixer runs
 * Load, which opens the library and has Resolve fill the table entry by entry. The outcome, good
 * or bad, stays in one static Loaded that later calls read.
 */
#include "platform/sdl/Mixer.h"

#include <SDL.h>

#include <mutex>

#ifndef PICQUIZ_SDL2_MIXER_LIBRARY
#define PICQUIZ_SDL2_MIXER_LIBRARY ""
#endif

namespace platform::sdl {
namespace {
struct Loaded {
    MixerLibrary library{};
    bool ok = false;
    std::string error;
};

// Function is deduced from the table field, so the cast takes that field's type; nothing checks
// that the name belongs to it.
template <class Function>
bool Resolve(void* object, const char* name, Function& into, std::string& error) {
    into = reinterpret_cast<Function>(SDL_LoadFunction(object, name));
    // Keeps the first missing name only.
    if (!into && error.empty()) {
        error = std::string("SDL_mixer has no ") + name;
    }
    return into != nullptr;
}

Loaded Load() {
    Loaded loaded;
    // The name the library is installed under, then the file the build found.
    void* object = nullptr;
    // The first name that loads wins; an empty one is skipped.
    for (const char* name : {"libSDL2_mixer-2.0.so.0", PICQUIZ_SDL2_MIXER_LIBRARY}) {
        if (*name && (object = SDL_LoadObject(name)) != nullptr) {
            break;
        }
    }
    if (!object) {
        loaded.error = std::string("cannot load SDL_mixer: ") + SDL_GetError();
        return loaded;
    }
    // Never unloaded: its sound threads may run until the process ends.
    MixerLibrary& m = loaded.library;
    std::string& e = loaded.error;
    // The chain stops at the first missing function and leaves the later entries null; ok is then
    // false, so Mixer never returns a half-filled table.
    loaded.ok = Resolve(object, "Mix_Init", m.Init, e) && Resolve(object, "Mix_Quit", m.Quit, e) &&
                Resolve(object, "Mix_OpenAudio", m.OpenAudio, e) &&
                Resolve(object, "Mix_CloseAudio", m.CloseAudio, e) &&
                Resolve(object, "Mix_QuerySpec", m.QuerySpec, e) &&
                Resolve(object, "Mix_AllocateChannels", m.AllocateChannels, e) &&
                Resolve(object, "Mix_ReserveChannels", m.ReserveChannels, e) &&
                Resolve(object, "Mix_LoadWAV_RW", m.LoadWAV_RW, e) &&
                Resolve(object, "Mix_FreeChunk", m.FreeChunk, e) &&
                Resolve(object, "Mix_LoadMUS_RW", m.LoadMUS_RW, e) &&
                Resolve(object, "Mix_FreeMusic", m.FreeMusic, e) &&
                Resolve(object, "Mix_MusicDuration", m.MusicDuration, e) &&
                Resolve(object, "Mix_PlayChannel", m.PlayChannel, e) &&
                Resolve(object, "Mix_HaltChannel", m.HaltChannel, e) &&
                Resolve(object, "Mix_Playing", m.Playing, e) &&
                Resolve(object, "Mix_Volume", m.Volume, e) &&
                Resolve(object, "Mix_PlayMusic", m.PlayMusic, e) &&
                Resolve(object, "Mix_HaltMusic", m.HaltMusic, e) &&
                Resolve(object, "Mix_PlayingMusic", m.PlayingMusic, e) &&
                Resolve(object, "Mix_VolumeMusic", m.VolumeMusic, e);
    return loaded;
}
}  // namespace

const MixerLibrary* Mixer(std::string* error) {
    static std::once_flag once;
    static Loaded loaded;
    // Threads that arrive during the first load wait here until it is done. A failed load is not
    // tried again: each later call gets null and the same error text.
    std::call_once(once, [] { loaded = Load(); });
    if (!loaded.ok) {
        if (error) {
            *error = loaded.error;
        }
        return nullptr;
    }
    // Points into the static, so callers share one table and must not free it.
    return &loaded.library;
}

}  // namespace platform::sdl
