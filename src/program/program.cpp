// The demo's entry: start SDL, open the window and run the frame loop until asked to quit.
#include "program.h"

#include <cstdio>
#include <cstdlib>

#include "audio.h"
#include "platform.h"
#include "surfaces.h"

namespace raydemo {

namespace {

bool is_quit_request(const SDL_Event& event) {
    return event.type == SDL_QUIT ||
           (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE);
}

} // namespace

bool run_frame_loop_once(PROGRAM* program) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (is_quit_request(event)) program->quit = 1;
    }
    draw_next_frame(program->renderer, &program->demo, program->screen);
    SDL_Flip(program->screen);
    ++program->frames;
    return !program->quit;
}

} // namespace raydemo

int WinMain(void* /*instance*/, void* /*previous_instance*/, char* /*command_line*/, int /*show*/) {
    using namespace raydemo;
    prepare_process();
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "demo: cannot start SDL video and audio: %s\n", SDL_GetError());
        return 1;
    }
    std::atexit(SDL_Quit);
    init_audio();
    PROGRAM program = {};
    program.screen =
        SDL_SetVideoMode(kScreenWidth, kScreenHeight, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (!program.screen) {
        std::fprintf(stderr, "demo: cannot open a %dx%d window: %s\n", kScreenWidth, kScreenHeight,
                     SDL_GetError());
        return 1;
    }
    program.demo = start_demo();
    program.renderer = create_fast_renderer(usable_cores());
    if (!program.renderer) {
        std::fprintf(stderr, "demo: not enough memory to draw frames\n");
        return 1;
    }
    SDL_PauseAudio(0);
    run_frame_loop(&program);
    destroy_fast_renderer(program.renderer);
    return 0;
}
