// The X display: one where no server answers, the window's icon for task bars, and losing the
// display, its X server going away under the program.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "audio.h"
#include "platform.h"

namespace raydemo {

namespace {

// Named by end_when_display_lost, before it installs the handler that says it.
const char* program_name = nullptr;

// Xlib ends the program itself when its connection to the server breaks, by calling exit(). The
// exit handlers then run SDL_Quit, which on SDL 2, beneath sdl12-compat, waits for the dead server
// for ever, spinning on a core and deaf to signals. So the program ends here instead, without
// them: there is nothing left to close on a server that has gone.
int display_lost(void* /*display*/) {
    const char* name = std::getenv("DISPLAY");
    std::fprintf(stderr, "%s: lost the display %s: its X server has gone away\n", program_name,
                 name ? name : "");
    _exit(1);
}

} // namespace

std::string silent_x_display() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display || !driver || std::string(driver) != "x11") return "";
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (!xlib) return display;
    using OPEN = void* (*)(const char*);
    using CLOSE = int (*)(void*);
    auto open_display = reinterpret_cast<OPEN>(dlsym(xlib, "XOpenDisplay"));
    auto close_display = reinterpret_cast<CLOSE>(dlsym(xlib, "XCloseDisplay"));
    void* connection = open_display && close_display ? open_display(display) : nullptr;
    if (connection) close_display(connection);
    dlclose(xlib);
    return connection ? "" : display;
}

void give_task_bars_the_icon(const std::vector<std::uint32_t>& pixels, int side) {
    SDL_SysWMinfo window;
    SDL_VERSION(&window.version);
    if (on_sdl12_compat() || SDL_GetWMInfo(&window) <= 0 || window.subsystem != SDL_SYSWM_X11)
        return;
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return;
    using INTERN_ATOM = Atom (*)(Display*, const char*, Bool);
    using CHANGE_PROPERTY =
        int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
    using FLUSH = int (*)(Display*);
    auto intern_atom = reinterpret_cast<INTERN_ATOM>(dlsym(xlib, "XInternAtom"));
    auto change_property = reinterpret_cast<CHANGE_PROPERTY>(dlsym(xlib, "XChangeProperty"));
    auto flush = reinterpret_cast<FLUSH>(dlsym(xlib, "XFlush"));
    if (intern_atom && change_property && flush) {
        // The width, the height, then each pixel as opaque ARGB, every value in a long, as Xlib
        // takes 32-bit items.
        std::vector<unsigned long> icon = {static_cast<unsigned long>(side),
                                           static_cast<unsigned long>(side)};
        for (std::uint32_t pixel : pixels)
            icon.push_back(0xFF000000u | pixel);
        window.info.x11.lock_func();
        Display* display = window.info.x11.display;
        change_property(display, window.info.x11.wmwindow,
                        intern_atom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(icon.data()),
                        static_cast<int>(icon.size()));
        flush(display);
        window.info.x11.unlock_func();
    }
    dlclose(xlib);
}

// Xlib where a display is named, loaded here as both SDL 1.2 libraries load it for a window on
// X11, and kept: so the handler is in place while SDL opens the display, which the classic
// library's handler hands on to; otherwise only if SDL has loaded it.
void end_when_display_lost(const char* program) {
    program_name = program;
    const char* display = std::getenv("DISPLAY");
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | (display && *display ? 0 : RTLD_NOLOAD));
    if (!xlib) return;
    using IO_ERROR_HANDLER = int (*)(void* display);
    using SET_HANDLER = IO_ERROR_HANDLER (*)(IO_ERROR_HANDLER);
    if (auto set_handler = reinterpret_cast<SET_HANDLER>(dlsym(xlib, "XSetIOErrorHandler")))
        set_handler(display_lost);
}

} // namespace raydemo
