#pragma once

#include <cstdint>
#include <memory>

// Owning handles for what SDL and its libraries hand out, so that each is released in exactly
// one place (the deleter) whichever way its owner goes. The types are only declared here, so
// headers that hold a handle need no SDL header.
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_RWops;
typedef struct _TTF_Font TTF_Font;
struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace platform::sdl {

struct SdlRelease {
    void operator()(SDL_Window* window) const noexcept;
    void operator()(SDL_Renderer* renderer) const noexcept;
    void operator()(SDL_Texture* texture) const noexcept;
    void operator()(SDL_Surface* surface) const noexcept;
    void operator()(SDL_RWops* stream) const noexcept;
    void operator()(TTF_Font* font) const noexcept;
    void operator()(Mix_Chunk* chunk) const noexcept;
    void operator()(Mix_Music* music) const noexcept;
};

template <class T>
using SdlPtr = std::unique_ptr<T, SdlRelease>;

// An SDL subsystem started for as long as this lives (SDL counts the starts of each one).
class SdlSubsystem {
public:
    SdlSubsystem() = default;
    // Starts `flags` (SDL_INIT_...); Started() says whether it did, SDL_GetError why not.
    explicit SdlSubsystem(std::uint32_t flags);
    ~SdlSubsystem();
    SdlSubsystem(SdlSubsystem&& other) noexcept;
    SdlSubsystem& operator=(SdlSubsystem&& other) noexcept;
    SdlSubsystem(const SdlSubsystem&) = delete;
    SdlSubsystem& operator=(const SdlSubsystem&) = delete;

    bool Started() const { return flags_ != 0; }

private:
    std::uint32_t flags_ = 0;
};

// SDL_ttf started for as long as this lives (it counts its starts too).
class TtfLibrary {
public:
    TtfLibrary();
    ~TtfLibrary();
    TtfLibrary(const TtfLibrary&) = delete;
    TtfLibrary& operator=(const TtfLibrary&) = delete;

    bool Started() const { return started_; }

private:
    bool started_ = false;
};

}  // namespace platform::sdl
