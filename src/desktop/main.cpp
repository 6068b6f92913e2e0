// The demo on Linux and the other POSIX systems, whose start-up calls main(): the frame loop runs
// here.
#include "platform.h"
#include "program.h"

namespace raydemo {

void run_frame_loop(PROGRAM* program) {
    while (run_frame_loop_once(program)) {
    }
}

} // namespace raydemo

int main() { return WinMain(nullptr, nullptr, nullptr, 0); }
