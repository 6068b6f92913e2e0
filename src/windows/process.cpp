// The demo on Windows, whose start-up code calls the program's own WinMain: the frame loop.
#include "platform.h"
#include "program.h"

namespace raydemo {

void run_frame_loop(PROGRAM* program) {
    while (run_frame_loop_once(program)) {
    }
}

} // namespace raydemo
