#pragma once

#include <SDL_mixer.h>

#include <string>

namespace platform::sdl {

// SDL_mixer, loaded the first time sound is needed instead of with the program: it brings a
// dozen codec and sound-server libraries (fluidsynth, glib, jack, ...) whose loading and
// unloading would otherwise add to every start, before the first frame. Only this file's
// users call SDL_mixer, and only through this table (the build does not link the library).
struct MixerLibrary {
    decltype(&::Mix_Init) Init;
    decltype(&::Mix_Quit) Quit;
    decltype(&::Mix_OpenAudio) OpenAudio;
    decltype(&::Mix_CloseAudio) CloseAudio;
    decltype(&::Mix_QuerySpec) QuerySpec;
    decltype(&::Mix_AllocateChannels) AllocateChannels;
    decltype(&::Mix_ReserveChannels) ReserveChannels;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&::Mix_FreeChunk) FreeChunk;
    decltype(&::Mix_LoadMUS_RW) LoadMUS_RW;
    decltype(&::Mix_FreeMusic) FreeMusic;
    decltype(&::Mix_MusicDuration) MusicDuration;
    decltype(&::Mix_PlayChannel) PlayChannel;
    decltype(&::Mix_HaltChannel) HaltChannel;
    decltype(&::Mix_Playing) Playing;
    decltype(&::Mix_Volume) Volume;
    decltype(&::Mix_PlayMusic) PlayMusic;
    decltype(&::Mix_HaltMusic) HaltMusic;
    decltype(&::Mix_PlayingMusic) PlayingMusic;
    decltype(&::Mix_VolumeMusic) VolumeMusic;
};

// The library's functions, loaded once per process (a loaded library is the process's); none
// when it does not load, with the reason in `error`.
const MixerLibrary* Mixer(std::string* error = nullptr);

}  // namespace platform::sdl
