// The demo's entry: start SDL, open the window and run the frame loop until asked to quit. On the
// web the browser runs the loop, a pass of it every time it shows a frame.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

#include "audio.h"
#include "demo.h"
#include "surfaces.h"

namespace {

// What the frame loop keeps from frame to frame.
struct PROGRAM {
    SDL_Surface* screen;
    FAST_RENDERER* renderer;
    DEMO_STATE demo;
    int quit;
    long frames; // drawn so far
};

#if !defined(__EMSCRIPTEN__)
// A program started with a standard descriptor closed hands its number to the next file it opens:
// to the X connection, say, into which the sound library's complaints on standard error would then
// go, and the server's answers never come. So each one closed is opened on /dev/null, the lowest
// free number being the one taken.
void open_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", fd ? O_WRONLY : O_RDONLY);
    }
}
#endif

bool is_quit_request(const SDL_Event& event) {
    return event.type == SDL_QUIT ||
           (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE);
}

// One pass of the frame loop: take every pending event, then draw and show a frame. Returns
// whether to go on: a quit request still lets this frame be drawn and shown.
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

#if defined(__EMSCRIPTEN__)
// A pass of the loop each time the browser shows a frame; the page hears of every frame drawn
// (web/page.html) and of the end.
void run_on_the_web(void* program_pointer) {
    PROGRAM* program = static_cast<PROGRAM*>(program_pointer);
    const bool go_on = run_frame_loop_once(program);
    EM_ASM({ Module.frameDrawn($0, $1); }, double(program->frames), int(!go_on));
    if (!go_on) emscripten_cancel_main_loop();
}
#endif

} // namespace

int WinMain(void* /*instance*/, void* /*previous*/, char* /*command_line*/, int /*show*/) {
#if !defined(__EMSCRIPTEN__)
    open_standard_descriptors();
#endif
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "demo: cannot start SDL video and audio: %s\n", SDL_GetError());
        return 1;
    }
    std::atexit(SDL_Quit);
    init_audio();
#if defined(__EMSCRIPTEN__)
    static // the browser's loop outlives this call
#endif
        PROGRAM program = {};
    program.screen =
        SDL_SetVideoMode(kScreenWidth, kScreenHeight, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (!program.screen) {
        std::fprintf(stderr, "demo: cannot open a %dx%d window: %s\n", kScreenWidth, kScreenHeight,
                     SDL_GetError());
        return 1;
    }
    program.demo = start_demo();
    program.renderer = create_fast_renderer(frame_threads());
    if (!program.renderer) {
        std::fprintf(stderr, "demo: not enough memory to draw frames\n");
        return 1;
    }
    SDL_PauseAudio(0);
#if defined(__EMSCRIPTEN__)
    // Never returns: the browser calls back for every frame it shows.
    emscripten_set_main_loop_arg(run_on_the_web, &program, 0, 1);
#endif
    while (run_frame_loop_once(&program)) {
    }
    destroy_fast_renderer(program.renderer);
    return 0;
}

int main() { return WinMain(nullptr, nullptr, nullptr, 0); }
