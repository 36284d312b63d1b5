#include "platform/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <tuple>

#include "engine/Application.h"
#include "engine/Context.h"
#include "engine/Input.h"
#include "engine/WakeUp.h"
#include "platform/sdl/BareX11.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "platform/sdl/SdlSceneRenderer.h"

namespace platform::sdl {
namespace {
// Finger ids are 64-bit; pointer ids of the engine are small ints, and 0 is the mouse.
constexpr int MaxIconSide = 128;

int PointerIdOfFinger(SDL_FingerID finger) {
    return 1 + static_cast<int>(static_cast<Uint64>(finger) % 1000u);
}

// The keys the engine knows; letters come as text, from the layout the player types in.
std::optional<engine::Key> KeyOf(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return engine::Key::Escape;
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            return engine::Key::Enter;
        case SDLK_SPACE:
            return engine::Key::Space;
        case SDLK_BACKSPACE:
            return engine::Key::Backspace;
        default:
            return std::nullopt;
    }
}
}  // namespace

SdlSubsystem SdlBackend::StartVideo(bool headless) {
    // Without this X11 loads Mesa for the window surface, at many times the memory.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (headless) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
    SdlSubsystem video(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (!video.Started()) {
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    }
    return video;
}

SdlBackend::SdlBackend(const Options& options)
    : headless_(options.headless), video_(StartVideo(options.headless)) {
    const int width = options.width > 0 ? options.width : FrameTransform::DefaultWidth;
    const int height = options.height > 0 ? options.height : FrameTransform::DefaultHeight;
    if (headless_) {
        surface_.reset(SDL_CreateRGBSurfaceWithFormat(
            0, width, height, 32,
            options.windowPixels ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGBA32));
        if (surface_) {
            renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
        }
    } else {
        int windowW = width;
        int windowH = height;
        SDL_Rect usable;
        if (options.fitScreen && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            std::tie(windowW, windowH) = FrameTransform::StartWindowSize(usable.w, usable.h);
        }
        // High density: the window asks for the display's real pixels; the renderer's output
        // size is then the drawable size, which drawing and input both use.
        window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, windowW, windowH,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        if (window_) {
            renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
        }
    }
    if (!renderer_) {
        // What was made goes with the members.
        throw std::runtime_error(std::string("cannot create the SDL renderer: ") + SDL_GetError());
    }
    scene_ = std::make_unique<SdlSceneRenderer>(renderer_.get());
    if (!headless_) {
        SDL_StartTextInput();
    }
    // Another thread's WakeUp ends a wait for events: SDL_PushEvent may come from any thread.
    wakeEvent_ = SDL_RegisterEvents(1);
    wakeContext_ = engine::Context::TryCurrent();
    if (wakeContext_ && wakeEvent_ != static_cast<Uint32>(-1)) {
        engine::WakeUp::Install([type = wakeEvent_] {
            SDL_Event event{};
            event.type = type;
            SDL_PushEvent(&event);
        });
    }
}

SdlBackend::~SdlBackend() {
    if (wakeContext_ && engine::Context::TryCurrent() == wakeContext_) {
        engine::WakeUp::Install(nullptr);
    }
}

FrameTransform SdlBackend::Transform() const {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
    return FrameTransform(width, height);
}

engine::Vec2 SdlBackend::WindowToWorld(float x, float y) const {
    // Window coordinates and output pixels differ on high-density displays.
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    if (window_) {
        int windowW = 0;
        int windowH = 0;
        int outputW = 0;
        int outputH = 0;
        SDL_GetWindowSize(window_.get(), &windowW, &windowH);
        SDL_GetRendererOutputSize(renderer_.get(), &outputW, &outputH);
        if (windowW > 0 && windowH > 0) {
            scaleX = static_cast<float>(outputW) / static_cast<float>(windowW);
            scaleY = static_cast<float>(outputH) / static_cast<float>(windowH);
        }
    }
    return Transform().ToWorld({x * scaleX, y * scaleY});
}

std::size_t SdlBackend::CachedTextCount() const {
    return scene_->Text().CachedCount();
}

void SdlBackend::ResizeWindow(int width, int height) {
    if (window_) {
        SDL_SetWindowSize(window_.get(), width, height);
    }
}

void SdlBackend::SetWindowIcon(const engine::Image& icon) {
    if (!window_ || icon.width <= 0 || icon.height <= 0 ||
        icon.rgba.size() <
            static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height) * 4) {
        return;
    }
    // SDL copies the pixels; the surface only borrows them for the call.
    SdlPtr<SDL_Surface> surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(icon.rgba.data()), icon.width, icon.height, 32, icon.width * 4,
        SDL_PIXELFORMAT_RGBA32));
    // Title bars and task lists show icons of a few dozen pixels; SDL and the window system
    // each keep a copy, which at the art's 512 pixels would be a megabyte apiece.
    const int side = std::max(icon.width, icon.height);
    if (surface && side > MaxIconSide) {
        SdlPtr<SDL_Surface> smaller(SDL_CreateRGBSurfaceWithFormat(
            0, std::max(1, icon.width * MaxIconSide / side),
            std::max(1, icon.height * MaxIconSide / side), 32, SDL_PIXELFORMAT_RGBA32));
        if (smaller && SDL_SoftStretchLinear(surface.get(), nullptr, smaller.get(), nullptr) == 0) {
            surface = std::move(smaller);
        }
    }
    if (surface) {
        SDL_SetWindowIcon(window_.get(), surface.get());
    }
}

bool SdlBackend::VideoOnDisplay() {
    if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) {
        return true;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

bool SdlBackend::Fullscreen() const {
    return bareFullscreen_ ||
           (window_ && (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0);
}

void SdlBackend::ToggleFullscreen() {
    if (!window_) {
        return;
    }
    SDL_Window* window = window_.get();
    if (bareFullscreen_) {
        bareFullscreen_ = false;
        SDL_SetWindowSize(window, windowedWidth_, windowedHeight_);
        SDL_SetWindowPosition(window, windowedX_, windowedY_);
        return;
    }
    // With no window manager to answer the request, the window takes the display's bounds
    // itself: the server then resizes it, and SDL learns its real size as it does from a resize.
    SDL_Rect bounds;
    if (!Fullscreen() && OnBareX11(window) &&
        SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) == 0) {
        SDL_GetWindowPosition(window, &windowedX_, &windowedY_);
        SDL_GetWindowSize(window, &windowedWidth_, &windowedHeight_);
        bareFullscreen_ = true;
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
        return;
    }
    SDL_SetWindowFullscreen(window, Fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

std::pair<int, int> SdlBackend::WindowSize() const {
    if (!window_) {
        return {surface_->w, surface_->h};
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_.get(), &width, &height);
    return {width, height};
}

void SdlBackend::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        HandleEvent(event);
    }
}

void SdlBackend::WaitEvents(double seconds) {
    // Whole milliseconds, rounded up: a wait that ends early only to wait again costs a frame.
    const double milliseconds = std::ceil(std::clamp(seconds, 0.0, 86'400.0) * 1000.0);
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(milliseconds)) != 0) {
        HandleEvent(event);
    }
    PollEvents();
}

float SdlBackend::OutputPixelsPerUnit() const {
    return Transform().PixelsPerUnit();
}

bool SdlBackend::NeedsRedraw() const {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
    return redraw_ || width != drawnWidth_ || height != drawnHeight_;
}

void SdlBackend::HandleEvent(const SDL_Event& event) {
    using engine::Input;
    using engine::PointerPhase;
    switch (event.type) {
        case SDL_QUIT:
            engine::Application::Quit();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events too; their mouse copies would tap twice.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                Input::QueuePointer(
                    event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                    WindowToWorld(static_cast<float>(event.button.x),
                                  static_cast<float>(event.button.y)),
                    0);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) {
                break;
            }
            // Finger positions are fractions of the window.
            int windowW = FrameTransform::DefaultWidth;
            int windowH = FrameTransform::DefaultHeight;
            if (window_) {
                SDL_GetWindowSize(window_.get(), &windowW, &windowH);
            }
            Input::QueuePointer(
                event.type == SDL_FINGERDOWN ? PointerPhase::Down : PointerPhase::Up,
                WindowToWorld(event.tfinger.x * static_cast<float>(windowW),
                              event.tfinger.y * static_cast<float>(windowH)),
                PointerIdOfFinger(event.tfinger.fingerId));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keycode sym = event.key.keysym.sym;
            if (sym == SDLK_F11) {
                if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
                    ToggleFullscreen();
                }
                break;
            }
            const std::optional<engine::Key> key = KeyOf(sym);
            // A held Backspace keeps sending letters home; other keys act once per press.
            if (!key || (event.key.repeat != 0 && *key != engine::Key::Backspace)) {
                break;
            }
            if (event.type == SDL_KEYDOWN) {
                Input::PressKey(*key);
            } else {
                Input::ReleaseKey(*key);
            }
            break;
        }
        case SDL_TEXTINPUT:
            Input::AddText(event.text.text);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    redraw_ = true;
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void SdlBackend::Draw(const engine::DrawList& list) {
    // The software renderer draws on the headless surface or on the window's surface.
    SDL_Surface* target = surface_ ? surface_.get() : SDL_GetWindowSurface(window_.get());
    const FrameTransform frame = Transform();
    scene_->Draw(list, frame, target);
    redraw_ = false;
    SDL_GetRendererOutputSize(renderer_.get(), &drawnWidth_, &drawnHeight_);
}

void SdlBackend::OnStandStill(const engine::DrawList& shown) {
    scene_->LetGoOfOriginals(shown);
}

void SdlBackend::BeforeDecoding(const engine::DrawList& next) {
    scene_->ForgetAllBut(next);
}

void SdlBackend::Present() {
    if (window_) {
        SDL_RenderPresent(renderer_.get());
    }
}

bool SdlBackend::SaveScreenshot(const std::string& pngFile) {
    const FrameTransform frame = Transform();
    const SdlPtr<SDL_Surface> shot(SDL_CreateRGBSurfaceWithFormat(0, frame.Width(), frame.Height(),
                                                                  32, SDL_PIXELFORMAT_RGBA32));
    if (!shot) {
        return false;
    }
    const SDL_Rect area{frame.X(), frame.Y(), frame.Width(), frame.Height()};
    if (SDL_RenderReadPixels(renderer_.get(), &area, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                             shot->pitch) != 0) {
        return false;
    }
    // The frame is opaque whatever the views' alpha left behind.
    auto* pixels = static_cast<Uint8*>(shot->pixels);
    for (int y = 0; y < shot->h; ++y) {
        Uint8* row = pixels + static_cast<std::ptrdiff_t>(y) * shot->pitch;
        for (int x = 0; x < shot->w; ++x) {
            row[x * 4 + 3] = 255;
        }
    }
    return WritePng(pngFile, shot->w, shot->h, static_cast<const std::uint8_t*>(shot->pixels),
                    shot->pitch);
}

}  // namespace platform::sdl
