/*
 * Pairs each SDL, SDL_ttf and mixer object with the call that frees it, and each library start
 * with its stop. The unique_ptr handles never call these deleters for null, so none of them tests
 * for it.
 */
#include "platform/sdl/SdlHandles.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <utility>

#include "platform/sdl/Mixer.h"

namespace platform::sdl {

void SdlRelease::operator()(SDL_Window* window) const noexcept {
    SDL_DestroyWindow(window);
}

void SdlRelease::operator()(SDL_Renderer* renderer) const noexcept {
    SDL_DestroyRenderer(renderer);
}

// SDL destroys a renderer's textures along with it, so texture handles must go before their
// renderer.
void SdlRelease::operator()(SDL_Texture* texture) const noexcept {
    SDL_DestroyTexture(texture);
}

void SdlRelease::operator()(SDL_Surface* surface) const noexcept {
    SDL_FreeSurface(surface);
}

void SdlRelease::operator()(SDL_RWops* stream) const noexcept {
    SDL_RWclose(stream);
}

void SdlRelease::operator()(TTF_Font* font) const noexcept {
    TTF_CloseFont(font);
}

// A chunk or a stream exists only once the mixer has loaded.
void SdlRelease::operator()(Mix_Chunk* chunk) const noexcept {
    Mixer()->FreeChunk(chunk);
}

void SdlRelease::operator()(Mix_Music* music) const noexcept {
    Mixer()->FreeMusic(music);
}

SdlSubsystem::SdlSubsystem(std::uint32_t flags) {
    // On failure the flags stay 0, which marks an object that owns no start and has nothing to
    // stop.
    if (SDL_InitSubSystem(flags) == 0) {
        flags_ = flags;
    }
}

SdlSubsystem::~SdlSubsystem() {
    if (flags_ != 0) {
        SDL_QuitSubSystem(flags_);
    }
}

SdlSubsystem::SdlSubsystem(SdlSubsystem&& other) noexcept
    : flags_(std::exchange(other.flags_, 0)) {}

SdlSubsystem& SdlSubsystem::operator=(SdlSubsystem&& other) noexcept {
    // Without this test, self-assignment would stop the subsystem yet keep the flags, and the
    // destructor would stop it again.
    if (this != &other) {
        if (flags_ != 0) {
            SDL_QuitSubSystem(flags_);
        }
        flags_ = std::exchange(other.flags_, 0);
    }
    return *this;
}

TtfLibrary::TtfLibrary() : started_(TTF_Init() == 0) {}

TtfLibrary::~TtfLibrary() {
    if (started_) {
        TTF_Quit();
    }
}

}  // namespace platform::sdl
