// raydemo: the demo for a person to watch and hear. The frames are the demo's own, drawn by the
// same fast frame, one animation step per frame and in the same order; around them it plays a WAV
// file again and again, through the demo's own slot, paces the frames to the display's refresh or
// to its own clock, scales the picture up, goes fullscreen and back, and gives its window a title
// and an icon.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "audio.h"
#include "options.h"
#include "pacer.h"
#include "picture.h"
#include "platform.h"
#include "program.h"
#include "surfaces.h"

namespace raydemo {

namespace {

constexpr const char* kProgram = "raydemo";
constexpr int kFramesPerSecond = 60;

// A setting that the person has not made themselves, made for them; SDL_putenv keeps the text.
void set_unless_set(const char* name, const char* setting) {
    if (!SDL_getenv(name)) SDL_putenv(const_cast<char*>(setting));
}

// What is shown, and where: the screen, the frame drawn in its pixel format, and the scale and
// place of the picture on it.
struct SHOWN {
    SDL_Surface* screen = nullptr;
    SDL_Surface* frame = nullptr;
    bool fullscreen = false;
    int scale = 1, x = 0, y = 0;
};

// Opens the screen, in a window of the scale asked for or the largest up to 3 that the desktop
// holds, or fullscreen at the desktop's size with the largest scale that fits, centred on black.
bool open_screen(bool fullscreen, int scale_asked, int desktop_width, int desktop_height,
                 SHOWN* shown) {
    int width, height, scale;
    Uint32 flags = SDL_SWSURFACE;
    if (fullscreen && desktop_width > 0 && desktop_height > 0) {
        width = desktop_width, height = desktop_height;
        scale = fitting_scale(width, height, kLargestScale);
        flags |= SDL_FULLSCREEN;
    } else {
        scale = scale_asked ? scale_asked : fitting_scale(desktop_width, desktop_height, 3);
        width = kScreenWidth * scale, height = kScreenHeight * scale;
    }
    SDL_Surface* screen = SDL_SetVideoMode(width, height, 32, flags);
    if (!screen || screen->w < kScreenWidth * scale || screen->h < kScreenHeight * scale ||
        screen->format->BytesPerPixel != 4)
        return false;
    SDL_FillRect(screen, nullptr, 0);
    const SDL_PixelFormat* f = screen->format;
    if (!shown->frame || shown->frame->format->Rmask != f->Rmask ||
        shown->frame->format->Gmask != f->Gmask || shown->frame->format->Bmask != f->Bmask) {
        SDL_FreeSurface(shown->frame);
        shown->frame = SDL_CreateRGBSurface(SDL_SWSURFACE, kScreenWidth, kScreenHeight, 32,
                                            f->Rmask, f->Gmask, f->Bmask, 0);
        if (!shown->frame) return false;
    }
    shown->screen = screen;
    shown->fullscreen = (flags & SDL_FULLSCREEN) != 0;
    shown->scale = scale;
    shown->x = (screen->w - kScreenWidth * scale) / 2;
    shown->y = (screen->h - kScreenHeight * scale) / 2;
    return true;
}

void show(const SHOWN& shown) {
    const bool locked = must_lock(shown.screen) && SDL_LockSurface(shown.screen) == 0;
    draw_scaled(shown.frame, shown.screen, shown.scale, shown.x, shown.y);
    if (locked) SDL_UnlockSurface(shown.screen);
    SDL_Flip(shown.screen);
}

bool toggles_fullscreen(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN) return false;
    const SDLKey key = event.key.keysym.sym;
    return key == SDLK_F11 || (key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT));
}

// Whether flips wait for the display: sdl12-compat, asked to, makes each one wait for the next
// refresh, where the display has one; a virtual display such as Xvfb has none, and there flips
// come back at once. Half a second of flips tells.
struct FLIP_WATCH {
    bool waits = false;
    int flips = 0;
    std::chrono::steady_clock::time_point first;
};

bool library_waits_for_the_display() {
    const char* sync = SDL_getenv("SDL12COMPAT_SYNC_TO_VBLANK");
    return SDL_Linked_Version()->patch >= 50 && sync && std::string(sync) == "1";
}

void watch_flip(FLIP_WATCH* watch) {
    constexpr int kWatched = 30;
    const auto now = std::chrono::steady_clock::now();
    if (watch->flips++ == 0) watch->first = now;
    // At a display's refresh, 30 flips take a quarter of a second and more; flips that do not
    // wait take a few milliseconds.
    if (watch->flips == kWatched && now - watch->first < std::chrono::milliseconds(100))
        watch->waits = false;
}

int run(const OPTIONS& options) {
    prepare_process();
    // Settings made before SDL starts: the window's class on X11, which a desktop matches with
    // the menu entry's, and sdl12-compat's wait for the display at each flip.
    set_unless_set("SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_X11_WMCLASS=raydemo");
    set_unless_set("SDL12COMPAT_SYNC_TO_VBLANK", "SDL12COMPAT_SYNC_TO_VBLANK=1");
    if (!choose_video_driver(kProgram)) return 1;
    std::string audio_failure;
    if (!start_sdl(kProgram, &audio_failure)) return 1;
    init_looping_audio();
    const SDL_VideoInfo* desktop = SDL_GetVideoInfo();
    const int desktop_width = desktop ? desktop->current_w : 0;
    const int desktop_height = desktop ? desktop->current_h : 0;
    SDL_WM_SetCaption(kProgram, kProgram);
    if (SDL_Surface* icon = make_icon()) {
        SDL_WM_SetIcon(icon, nullptr);
        SDL_FreeSurface(icon);
    }
    SHOWN shown;
    if (!open_screen(options.fullscreen, options.scale, desktop_width, desktop_height, &shown)) {
        say_video_failed(kProgram, "cannot open its window");
        return 1;
    }
    say_no_sound(kProgram, audio_failure);
    DEMO_STATE demo = start_demo();
    RENDERER renderer(create_fast_renderer(usable_cores()));
    if (!renderer) {
        std::fprintf(stderr, "%s: not enough memory to draw frames\n", kProgram);
        return 1;
    }
    if (options.wav) PlaySoundA(const_cast<char*>(options.wav));
    SDL_PauseAudio(0);

    FLIP_WATCH watch;
    watch.waits = library_waits_for_the_display();
    PACER pacer = pacer_for(kFramesPerSecond);
    for (bool quit = false; !quit;) {
        bool toggle = false;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            quit |= is_quit_request(event);
            toggle |= toggles_fullscreen(event);
        }
        quit |= quit_signalled();
        // Where the new mode cannot be had, the window is opened again as it was.
        if (toggle &&
            !open_screen(!shown.fullscreen, options.scale, desktop_width, desktop_height, &shown)) {
            std::fprintf(stderr, "%s: cannot %s: %s\n", kProgram,
                         shown.fullscreen ? "leave fullscreen" : "go fullscreen", SDL_GetError());
            if (!open_screen(shown.fullscreen, options.scale, desktop_width, desktop_height,
                             &shown)) {
                say_video_failed(kProgram, "cannot open its window again");
                return 1;
            }
        }
        draw_next_frame(renderer.get(), &demo, shown.frame);
        show(shown);
        if (watch.waits) {
            watch_flip(&watch);
            continue;
        }
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::this_thread::sleep_for(std::chrono::nanoseconds(time_to_next_frame(
            &pacer, std::chrono::duration_cast<std::chrono::nanoseconds>(now).count())));
    }
    SDL_FreeSurface(shown.frame);
    return 0;
}

} // namespace

} // namespace raydemo

int main(int argc, char** argv) {
    using namespace raydemo;
    OPTIONS options;
    const std::string wrong = parse_options(argc, argv, &options);
    if (!wrong.empty()) {
        std::fprintf(stderr, "%s: %s (raydemo --help tells more)\n", kProgram, wrong.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (options.version) {
        std::printf("raydemo %s\n", RAYDEMO_VERSION);
        return 0;
    }
    return run(options);
}
