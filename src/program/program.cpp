// The demo's program: start-up, and a pass of the frame loop.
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

// Empties the event queue before drawing, so a quit request among several pending events is
// noticed in this pass. That frame is still drawn and shown, and only then does the result turn
// false.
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

// Returns false after a message on standard error if a step fails; the frame loop may run only
// after true.
bool start_program(PROGRAM* program) {
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "demo: cannot start SDL video and audio: %s\n", SDL_GetError());
        return false;
    }
    // Registered once SDL has started, so the failures further down leave SDL's shutdown to the
    // program's exit.
    std::atexit(SDL_Quit);
    init_audio();
    *program = {};
    program->screen =
        SDL_SetVideoMode(kScreenWidth, kScreenHeight, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (!program->screen) {
        std::fprintf(stderr, "demo: cannot open a %dx%d window: %s\n", kScreenWidth, kScreenHeight,
                     SDL_GetError());
        return false;
    }
    program->demo = start_demo();
    program->renderer = create_fast_renderer(usable_cores());
    if (!program->renderer) {
        std::fprintf(stderr, "demo: not enough memory to draw frames\n");
        return false;
    }
    // Comes last, so a start that fails returns before reaching it.
    SDL_PauseAudio(0);
    return true;
}

} // namespace raydemo
