// The frame loop on the desktop and on Windows (platform.h), where the program runs it itself.
#include "platform.h"
#include "program.h"

namespace raydemo {

void run_frame_loop(PROGRAM* program) {
    while (run_frame(program)) {
    }
}

} // namespace raydemo
