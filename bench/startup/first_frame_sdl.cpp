// The least an SDL2 program does to show what the game's first frame shows: a 540x960 window
// drawn by the software renderer (as the game's, without Mesa), one PNG picture and one text,
// presented once; then it cleans up and exits. scripts/compare times the game's start against it.
//   first_frame_sdl RESOURCES [loop|wait]
// With `loop` it then presents the same frame again every 1/60 s, as a plain game loop does;
// with `wait` it waits for events and presents again only when the window asks for it. Either
// runs until it is closed (or sent SIGTERM), then prints "frames: N" (the frames presented).
// scripts/compare measures the idle cost of both forms beside the game's.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <string>

namespace {
void Present(SDL_Renderer* renderer, SDL_Texture* picture, SDL_Texture* text, int textW,
             int textH) {
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    const SDL_Rect where{(540 - textW) / 2, 120, textW, textH};
    SDL_RenderCopy(renderer, text, nullptr, &where);
    SDL_RenderPresent(renderer);
}

// Until the window is closed: the frame again every 1/60 s, or only when the window was
// uncovered. Returns the frames presented.
long RunOn(const std::string& form, SDL_Renderer* renderer, SDL_Texture* picture, SDL_Texture* text,
           int textW, int textH) {
    long frames = 1;
    const bool loop = form == "loop";
    double next = static_cast<double>(SDL_GetTicks64());
    for (;;) {
        SDL_Event event;
        bool redraw = loop;
        if (loop) {
            while (SDL_PollEvent(&event) != 0) {
                if (event.type == SDL_QUIT) {
                    return frames;
                }
            }
        } else {
            if (SDL_WaitEvent(&event) == 0) {
                return frames;
            }
            if (event.type == SDL_QUIT) {
                return frames;
            }
            redraw = event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED;
        }
        if (redraw) {
            Present(renderer, picture, text, textW, textH);
            ++frames;
        }
        if (loop) {
            next += 1000.0 / 60.0;
            const auto now = static_cast<double>(SDL_GetTicks64());
            if (next > now) {
                SDL_Delay(static_cast<Uint32>(next - now));
            } else {
                next = now;
            }
        }
    }
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: first_frame_sdl RESOURCES [loop|wait]\n");
        return 2;
    }
    const std::string resources = argv[1];
    const std::string form = argc == 3 ? argv[2] : "";
    if (!form.empty() && form != "loop" && form != "wait") {
        std::fprintf(stderr, "first_frame_sdl: the form is loop or wait, not '%s'\n", argv[2]);
        return 2;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "first_frame_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("first frame", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Surface* picture = IMG_Load((resources + "/ui/background.png").c_str());
    TTF_Font* font = TTF_OpenFont((resources + "/fonts/Manrope-Bold.ttf").c_str(), 48);
    SDL_Surface* text =
        font ? TTF_RenderUTF8_Blended(font, "Picture Quiz", SDL_Color{255, 255, 255, 255})
             : nullptr;
    if (!renderer || !picture || !text) {
        std::fprintf(stderr, "first_frame_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Texture* pictureTexture = SDL_CreateTextureFromSurface(renderer, picture);
    SDL_Texture* textTexture = SDL_CreateTextureFromSurface(renderer, text);
    Present(renderer, pictureTexture, textTexture, text->w, text->h);
    if (!form.empty()) {
        const long frames = RunOn(form, renderer, pictureTexture, textTexture, text->w, text->h);
        std::fprintf(stderr, "frames: %ld\n", frames);
    }

    SDL_DestroyTexture(textTexture);
    SDL_DestroyTexture(pictureTexture);
    SDL_FreeSurface(text);
    SDL_FreeSurface(picture);
    TTF_CloseFont(font);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
