// The program's life: start, a frame, the end.
#include "program.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "audio.h"
#include "icon.h"
#include "platform.h"
#include "surfaces.h"

namespace raydemo {

const char kRawProgramName[] = RAYDEMO_RAW_PROGRAM_NAME;

namespace {

constexpr int kFramesPerSecond = 60;

std::int64_t steady_now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// sdl12-compat, asked to, makes each flip wait for the display's next refresh, where the display
// has one; a virtual display such as Xvfb may have none, which the first flips tell (FLIP_WATCH).
bool library_waits_for_the_display() {
    const char* sync = std::getenv("SDL12COMPAT_SYNC_TO_VBLANK");
    return on_sdl12_compat() && sync && std::string(sync) == "1";
}

void say_no_sound(const char* program, const std::string& audio_failure) {
    if (!audio_failure.empty())
        std::fprintf(stderr, "%s: no sound: %s\n", program, audio_failure.c_str());
}

// A window asked for by its scale opens as asked, larger than the screen or not, as does the
// smallest on a screen smaller than the picture.
void say_if_larger_than_the_screen(const PROGRAM& program) {
    const SCREEN& shown = program.shown;
    const int width = program.desktop_width, height = program.desktop_height;
    if (shown.fullscreen || width <= 0 || height <= 0 ||
        (shown.screen->w <= width && shown.screen->h <= height))
        return;
    const std::string asked = program.configuration.scale
                                  ? " of --scale " + std::to_string(program.configuration.scale)
                                  : "";
    std::fprintf(stderr, "%s: the %dx%d window%s is larger than the %dx%d screen\n",
                 program.configuration.name, shown.screen->w, shown.screen->h, asked.c_str(), width,
                 height);
}

bool open_the_screen(PROGRAM* program) {
    const CONFIGURATION& configuration = program->configuration;
    if (!configuration.for_people) {
        if (open_window_as_made(&program->shown)) return true;
        say_video_failed(configuration.name, "cannot open a " + std::to_string(kScreenWidth) + "x" +
                                                 std::to_string(kScreenHeight) + " window");
        return false;
    }
    const SDL_VideoInfo* desktop = SDL_GetVideoInfo();
    program->desktop_width = desktop ? desktop->current_w : 0;
    program->desktop_height = desktop ? desktop->current_h : 0;
    if (configuration.window_of_its_own) title_window(configuration.name);
    const int width = program->desktop_width, height = program->desktop_height;
    if (open_screen(configuration.fullscreen, configuration.scale, width, height,
                    &program->shown)) {
        // A page's canvas is no window of its own, and fits the page.
        if (configuration.window_of_its_own) {
            give_task_bars_the_icon(icon_pixels(kIconSide), kIconSide);
            say_if_larger_than_the_screen(*program);
        }
        return true;
    }
    if (width > 0 && height > 0 && (width < kScreenWidth || height < kScreenHeight))
        SDL_SetError("the screen is %dx%d, smaller than the %dx%d picture", width, height,
                     kScreenWidth, kScreenHeight);
    say_video_failed(configuration.name,
                     configuration.fullscreen ? "cannot go fullscreen" : "cannot open its window");
    return false;
}

// Fullscreen or back; where the new mode cannot be had, the window is opened again as it was.
void toggle_fullscreen(PROGRAM* program) {
    const char* name = program->configuration.name;
    SCREEN* shown = &program->shown;
    const int scale = program->configuration.scale;
    const int width = program->desktop_width, height = program->desktop_height;
    if (open_screen(!shown->fullscreen, scale, width, height, shown)) return;
    std::fprintf(stderr, "%s: cannot %s: %s\n", name,
                 shown->fullscreen ? "leave fullscreen" : "go fullscreen", SDL_GetError());
    if (open_screen(shown->fullscreen, scale, width, height, shown)) return;
    say_video_failed(name, "cannot open its window again");
    abandon_sound_load(); // before the exit handlers close the device
    std::exit(1);
}

// Waits for the next frame's time by the program's own clock, unless the flips wait for the
// display themselves.
void pace_frame(PROGRAM* program) {
    if (program->flips.waits) {
        watch_flip(&program->flips, steady_now_ns());
        return;
    }
    std::this_thread::sleep_for(
        std::chrono::nanoseconds(time_to_next_frame(&program->pacer, steady_now_ns())));
}

} // namespace

CONFIGURATION program_as_made() {
    CONFIGURATION configuration = {};
    configuration.name = kRawProgramName;
    return configuration;
}

CONFIGURATION program_for_people() {
    CONFIGURATION configuration = {};
    configuration.name = "raydemo";
    configuration.for_people = true;
    configuration.window_of_its_own = true;
    configuration.paced = true;
    return configuration;
}

bool is_quit_request(const SDL_Event& event) {
    return event.type == SDL_QUIT ||
           (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE);
}

void say_video_failed(const char* program, const std::string& what) {
    const std::string why = *SDL_GetError() ? SDL_GetError() : "SDL gives no reason";
    const std::string display = silent_x_display();
    if (!display.empty())
        std::fprintf(stderr, "%s: %s: cannot open the display %s (%s); is its X server running?\n",
                     program, what.c_str(), display.c_str(), why.c_str());
    else
        std::fprintf(stderr, "%s: %s: %s\n", program, what.c_str(), why.c_str());
}

bool start_sdl(const char* program, std::string* audio_failure) {
    // Some SDLs fail to start both when only the audio fails, and the picture needs only the video.
    // A display that goes while SDL opens it is said as one that goes later.
    audio_failure->clear();
    end_when_display_lost(program);
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) < 0) {
        SDL_Quit();
        if (SDL_Init(SDL_INIT_VIDEO) < 0) {
            say_video_failed(program, "cannot start SDL video");
            return false;
        }
        // The audio on its own, for its own reason: the first failure may have been the video's.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
            *audio_failure = std::string("cannot start SDL audio: ") + SDL_GetError();
    }
    std::atexit(SDL_Quit);
    // Again, for an Xlib that SDL has loaded where no display was named: the window may be shown
    // while SDL_SetVideoMode is still at work.
    end_when_display_lost(program);
    return true;
}

bool start_program(const CONFIGURATION& configuration, PROGRAM* program) {
    *program = {};
    program->configuration = configuration;
    const char* name = configuration.name;
    if (!prepare_video(name, configuration.window_of_its_own)) return false;
    // Why there is no sound is said once the screen is open, after any line about the video.
    std::string audio_failure;
    if (!start_sdl(name, &audio_failure)) return false;
    // The demo as it was made runs on in silence without a word.
    if (!open_platform_audio(configuration.for_people ? mix_looping : mixaudio) &&
        audio_failure.empty() && configuration.for_people)
        audio_failure = std::string("cannot open the audio device: ") + SDL_GetError();
    if (!open_the_screen(program)) return false;
    say_no_sound(name, audio_failure);
    program->demo = start_demo();
    program->renderer = create_fast_renderer(usable_cores());
    if (!program->renderer) {
        std::fprintf(stderr, "%s: not enough memory to draw frames\n", name);
        return false;
    }
    if (configuration.sound) start_loading_sound(configuration.sound);
    program->flips.waits = configuration.paced && library_waits_for_the_display();
    program->pacer = pacer_for(kFramesPerSecond);
    SDL_PauseAudio(0);
    return true;
}

bool run_frame(PROGRAM* program) {
    const bool keys_toggle = program->configuration.window_of_its_own;
    bool toggle = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (is_quit_request(event)) program->quit = 1;
        toggle |= keys_toggle && toggles_fullscreen(event);
    }
    if (quit_signalled()) program->quit = 1;
    if (toggle) toggle_fullscreen(program);
    draw_next_frame(program->renderer, &program->demo, program->shown.frame);
    present(program->shown);
    ++program->frames;
    if (program->configuration.paced) pace_frame(program);
    return !program->quit;
}

void end_program(PROGRAM* program) {
    abandon_sound_load();
    close_screen(&program->shown);
    destroy_fast_renderer(program->renderer);
    program->renderer = nullptr;
}

int run_program(const CONFIGURATION& configuration) {
    prepare_process();
    PROGRAM program;
    if (!start_program(configuration, &program)) {
        end_program(&program);
        return 1;
    }
    run_frame_loop(&program);
    end_program(&program);
    return 0;
}

} // namespace raydemo
