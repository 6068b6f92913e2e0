// The demo on Windows, whose start-up code calls the program's own WinMain: the frame loop, and
// what the POSIX systems do before SDL starts, which Windows does not need.
#include "platform.h"
#include "program.h"

namespace raydemo {

// On a POSIX system a standard descriptor left closed hands its number to the next file opened,
// which this opens on /dev/null first. Windows hands out handles of its own instead, and a GUI
// program that has no standard error writes its complaints nowhere, so nothing is done. Nor is
// anything done about signals (quit_signalled, system.cpp).
void prepare_process() {}

void run_frame_loop(PROGRAM* program) {
    while (run_frame_loop_once(program)) {
    }
}

} // namespace raydemo
