// The least an SDL2 program does to show what the game's first frame shows: a 540x960 window
// drawn by the software renderer (as the game's, without Mesa), one PNG picture and one text,
// presented once; then it cleans up and exits. scripts/compare times the game's start against it.
//   first_frame_sdl RESOURCES
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: first_frame_sdl RESOURCES\n");
        return 2;
    }
    const std::string resources = argv[1];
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
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, pictureTexture, nullptr, nullptr);
    const SDL_Rect where{(540 - text->w) / 2, 120, text->w, text->h};
    SDL_RenderCopy(renderer, textTexture, nullptr, &where);
    SDL_RenderPresent(renderer);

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
