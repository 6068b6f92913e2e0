// The demo in a web browser: main() starts it, and the browser runs the frame loop, a pass of it
// every time it shows a frame.
#include <emscripten.h>

#include "platform.h"
#include "program.h"

namespace raydemo {

namespace {

// A pass of the loop each time the browser shows a frame; the page hears of every frame drawn
// (page.html), of how long it took to draw, without the browser's wait for the display, and of
// the end.
void run_on_the_web(void* program_pointer) {
    PROGRAM* program = static_cast<PROGRAM*>(program_pointer);
    const double start = emscripten_get_now();
    const bool go_on = run_frame_loop_once(program);
    const double drawn_ms = emscripten_get_now() - start;
    EM_ASM({ Module.frameDrawn($0, $1, $2); }, double(program->frames), int(!go_on), drawn_ms);
    if (!go_on) emscripten_cancel_main_loop();
}

} // namespace

// The web's SDL, to be like a desktop's, reads a surface back from its canvas whenever it is
// locked, and makes every pixel opaque both ways. The demo needs neither: each frame writes every
// pixel, and each pixel is opaque already, map_pixel setting the format's alpha bits, which are
// all of them here. So a frame is only copied to the canvas.
void prepare_process() {
    EM_ASM({
        SDL.defaults.discardOnLock = true;
        SDL.defaults.opaqueFrontBuffer = false;
    });
}

// The browser calls back for every frame it shows, long after WinMain would have returned: so
// WinMain never returns, and the program is kept where it outlives the call.
void run_frame_loop(PROGRAM* program) {
    static PROGRAM browsers_program;
    browsers_program = *program;
    emscripten_set_main_loop_arg(run_on_the_web, &browsers_program, 0, 1);
}

} // namespace raydemo

int main() { return WinMain(nullptr, nullptr, nullptr, 0); }
