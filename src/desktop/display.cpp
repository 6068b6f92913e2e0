// Losing the display: the X server going away under the program.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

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

// Xlib only if SDL has loaded it, as both SDL 1.2 libraries do for a window on X11.
void end_when_display_lost(const char* program) {
    program_name = program;
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return;
    using IO_ERROR_HANDLER = int (*)(void* display);
    using SET_HANDLER = IO_ERROR_HANDLER (*)(IO_ERROR_HANDLER);
    if (auto set_handler = reinterpret_cast<SET_HANDLER>(dlsym(xlib, "XSetIOErrorHandler")))
        set_handler(display_lost);
    dlclose(xlib);
}

} // namespace raydemo
