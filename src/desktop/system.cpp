// What SDL and the C runtime do their own way here: the process readied, with its standard
// descriptors and the signals that ask it to end; and the video driver for the display there is.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <initializer_list>

#include "platform.h"

namespace raydemo {

namespace {

volatile std::sig_atomic_t quit_signal = 0;

extern "C" void on_quit_signal(int /*signal*/) { quit_signal = 1; }

} // namespace

// A program started with a standard descriptor closed hands its number to the next file it opens:
// to the X connection, say, into which the sound library's complaints on standard error would then
// go, and the server's answers never come. So each one closed is opened on /dev/null, the lowest
// free number being the one taken.
void prepare_process() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", fd ? O_WRONLY : O_RDONLY);
    }
    // An interrupt or a termination signal is a quit request. SDL makes one of them itself, but
    // only of a signal that it finds unhandled as it starts: its terminal driver, libcaca, starts
    // after it and takes them for ncurses, which ends the program with status 1. A signal that the
    // process was started to ignore stays ignored.
    struct sigaction action = {};
    action.sa_handler = on_quit_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    struct sigaction current;
    for (int signal : {SIGINT, SIGTERM}) {
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            sigaction(signal, &action, nullptr);
    }
    // A write to an X server that has just gone would end the program by SIGPIPE, silently, before
    // Xlib could see the broken connection and the program say that the display was lost. Ignored,
    // the write fails with EPIPE and Xlib reports it.
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        std::signal(SIGPIPE, SIG_IGN);
}

bool quit_signalled() { return quit_signal != 0; }

namespace {

// A setting that the person has not made themselves, made for them; SDL_putenv keeps the text.
void set_unless_set(const char* name, const char* setting) {
    if (!SDL_getenv(name)) SDL_putenv(const_cast<char*>(setting));
}

} // namespace

bool prepare_video(const char* program, bool window_of_its_own) {
    if (window_of_its_own) {
        set_unless_set("SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_X11_WMCLASS=raydemo");
        set_unless_set("SDL12COMPAT_SYNC_TO_VBLANK", "SDL12COMPAT_SYNC_TO_VBLANK=1");
    }
    if (SDL_getenv("SDL_VIDEODRIVER")) return true;
    auto named = [](const char* name) {
        const char* value = SDL_getenv(name);
        return value && *value;
    };
    if (named("WAYLAND_DISPLAY")) return true;
    if (named("DISPLAY")) {
        SDL_putenv(const_cast<char*>("SDL_VIDEODRIVER=x11"));
        return true;
    }
    // SDL draws in the terminal with libcaca, named, since it would try the framebuffer console
    // first. Into a pipe or a log it would write its escape codes, a megabyte and more a second,
    // with nobody to see them.
    if (isatty(STDOUT_FILENO)) {
        SDL_putenv(const_cast<char*>("SDL_VIDEODRIVER=caca"));
        return true;
    }
    std::fprintf(stderr,
                 "%s: no display to show the demo on and no terminal to draw it in; set DISPLAY, "
                 "or SDL_VIDEODRIVER=dummy to run it unseen\n",
                 program);
    return false;
}

} // namespace raydemo
