// What SDL and the C runtime do their own way here: the process readied, with its standard
// descriptors and the signals that ask it to end; and the video driver for the display there is.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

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
    // An interrupt, a termination signal or a hang-up, which comes when the terminal that started
    // the program closes, is a quit request. SDL makes one of the first two itself, but only of a
    // signal that it finds unhandled as it starts: its terminal driver, libcaca, starts after it
    // and takes them for ncurses, which ends the program with status 1. A signal that the process
    // was started to ignore stays ignored.
    struct sigaction action = {};
    action.sa_handler = on_quit_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    struct sigaction current;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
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

bool named(const char* name) {
    const char* value = SDL_getenv(name);
    return value && *value;
}

// Why the Wayland compositor that WAYLAND_DISPLAY names does not answer, as a client finds its
// socket: the name itself where it is a path, or else in XDG_RUNTIME_DIR. Empty where it answers.
std::string wayland_silence() {
    const std::string display = SDL_getenv("WAYLAND_DISPLAY");
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    if (display[0] != '/' && !(runtime && *runtime)) return "XDG_RUNTIME_DIR is not set";
    const std::string path = display[0] == '/' ? display : std::string(runtime) + "/" + display;
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return path + ": the name is too long";
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_fd < 0) return std::strerror(errno);
    const bool answered =
        connect(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    const int error = errno;
    close(socket_fd);
    return answered ? "" : path + ": " + std::strerror(error);
}

// The most characters that SDL's terminal driver is given to draw in: libcaca's canvas, a cell a
// character, grows with the terminal and makes even the first frame take minutes and gigabytes in
// one far larger than any screen shows.
constexpr long kLargestTerminal = 1000 * 1000;

// Why the terminal on standard output is too large to draw in, or an empty text. The size is the
// terminal's, or LINES and COLUMNS where they are set, as curses takes it.
std::string terminal_too_large() {
    winsize size = {};
    long columns = 0, lines = 0;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) columns = size.ws_col, lines = size.ws_row;
    if (named("COLUMNS")) columns = std::atol(SDL_getenv("COLUMNS"));
    if (named("LINES")) lines = std::atol(SDL_getenv("LINES"));
    if (columns <= 0 || lines <= 0 || columns * lines <= kLargestTerminal) return "";
    return "the terminal is " + std::to_string(columns) + " x " + std::to_string(lines) +
           " characters, more than the " + std::to_string(kLargestTerminal) + " it can be drawn in";
}

} // namespace

bool prepare_video(const char* program, bool window_of_its_own) {
    if (window_of_its_own) {
        set_unless_set("SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_X11_WMCLASS=raydemo");
        set_unless_set("SDL12COMPAT_SYNC_TO_VBLANK", "SDL12COMPAT_SYNC_TO_VBLANK=1");
    }
    if (SDL_getenv("SDL_VIDEODRIVER")) return true;
    std::string wayland;
    if (named("WAYLAND_DISPLAY")) {
        wayland = wayland_silence();
        if (wayland.empty()) return true;
    }
    if (named("DISPLAY")) {
        SDL_putenv(const_cast<char*>("SDL_VIDEODRIVER=x11"));
        return true;
    }
    if (!wayland.empty()) {
        std::fprintf(stderr,
                     "%s: cannot reach the Wayland display %s (%s); is its compositor running?\n",
                     program, SDL_getenv("WAYLAND_DISPLAY"), wayland.c_str());
        return false;
    }
    // SDL draws in the terminal with libcaca, named, since it would try the framebuffer console
    // first. Into a pipe or a log it would write its escape codes, a megabyte and more a second,
    // with nobody to see them.
    if (isatty(STDOUT_FILENO)) {
        const std::string too_large = terminal_too_large();
        if (too_large.empty()) {
            SDL_putenv(const_cast<char*>("SDL_VIDEODRIVER=caca"));
            return true;
        }
        std::fprintf(stderr, "%s: %s; make it smaller, or set DISPLAY\n", program,
                     too_large.c_str());
        return false;
    }
    std::fprintf(stderr,
                 "%s: no display to show the demo on and no terminal to draw it in; set DISPLAY, "
                 "or SDL_VIDEODRIVER=dummy to run it unseen\n",
                 program);
    return false;
}

} // namespace raydemo
