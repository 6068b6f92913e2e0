// The demo's entry: start SDL, open the window and run the frame loop until asked to quit.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "audio.h"
#include "demo.h"
#include "surfaces.h"

namespace {

bool is_quit_request(const SDL_Event& event) {
    return event.type == SDL_QUIT ||
           (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE);
}

} // namespace

int WinMain(void* /*instance*/, void* /*previous*/, char* /*command_line*/, int /*show*/) {
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "demo: cannot start SDL video and audio: %s\n", SDL_GetError());
        return 1;
    }
    std::atexit(SDL_Quit);
    init_audio();
    SDL_Surface* screen =
        SDL_SetVideoMode(kScreenWidth, kScreenHeight, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (!screen) {
        std::fprintf(stderr, "demo: cannot open a %dx%d window: %s\n", kScreenWidth, kScreenHeight,
                     SDL_GetError());
        return 1;
    }
    DEMO_STATE demo = start_demo();
    FAST_RENDERER* renderer = create_fast_renderer(frame_threads());
    if (!renderer) {
        std::fprintf(stderr, "demo: not enough memory to draw frames\n");
        return 1;
    }
    int quit = 0;
    SDL_PauseAudio(0);

    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (is_quit_request(event)) quit = 1;
        }
        // A quit request still lets this frame be drawn and shown.
        draw_next_frame(renderer, &demo, screen);
        SDL_Flip(screen);
        if (quit) {
            destroy_fast_renderer(renderer);
            return 0;
        }
    }
}

int main() { return WinMain(nullptr, nullptr, nullptr, 0); }
