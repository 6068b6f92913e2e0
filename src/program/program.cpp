// The demo's program: start-up, and a pass of the frame loop.
#include "program.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "audio.h"
#include "platform.h"
#include "surfaces.h"

namespace raydemo {

bool is_quit_request(const SDL_Event& event) {
    return event.type == SDL_QUIT ||
           (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE);
}

bool run_frame_loop_once(PROGRAM* program) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (is_quit_request(event)) program->quit = 1;
    }
    if (quit_signalled()) program->quit = 1;
    draw_next_frame(program->renderer, &program->demo, program->screen);
    SDL_Flip(program->screen);
    ++program->frames;
    return !program->quit;
}

void say_video_failed(const char* program, const std::string& what) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const char* display = std::getenv("DISPLAY");
    if (display && *display && driver && std::string(driver) == "x11")
        std::fprintf(stderr, "%s: %s: cannot open the display %s (%s); is its X server running?\n",
                     program, what.c_str(), display, SDL_GetError());
    else
        std::fprintf(stderr, "%s: %s: %s\n", program, what.c_str(), SDL_GetError());
}

bool start_sdl(const char* program, std::string* audio_failure) {
    // Some SDLs fail to start both when only the audio fails, and the picture needs only the video.
    audio_failure->clear();
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) < 0) {
        *audio_failure = SDL_GetError();
        SDL_Quit();
        if (SDL_Init(SDL_INIT_VIDEO) < 0) {
            say_video_failed(program, "cannot start SDL video");
            return false;
        }
    }
    std::atexit(SDL_Quit);
    // From here on: the window may be shown while SDL_SetVideoMode is still at work.
    end_when_display_lost(program);
    return true;
}

void say_no_sound(const char* program, const std::string& audio_failure) {
    if (!audio_failure.empty())
        std::fprintf(stderr, "%s: no sound: cannot start SDL audio: %s\n", program,
                     audio_failure.c_str());
}

bool start_program(PROGRAM* program) {
    // Why there is no sound is said once the window is open: the reason given may be the video's.
    std::string audio_failure;
    if (!start_sdl("demo", &audio_failure)) return false;
    open_platform_audio();
    *program = {};
    program->screen =
        SDL_SetVideoMode(kScreenWidth, kScreenHeight, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (!program->screen) {
        say_video_failed("demo", "cannot open a " + std::to_string(kScreenWidth) + "x" +
                                     std::to_string(kScreenHeight) + " window");
        return false;
    }
    say_no_sound("demo", audio_failure);
    program->demo = start_demo();
    program->renderer = create_fast_renderer(usable_cores());
    if (!program->renderer) {
        std::fprintf(stderr, "demo: not enough memory to draw frames\n");
        return false;
    }
    SDL_PauseAudio(0);
    return true;
}

} // namespace raydemo
