// The demo on Linux and the other POSIX systems, whose start-up calls main(): the process readied
// and the frame loop run here.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform.h"
#include "program.h"

namespace raydemo {

// A program started with a standard descriptor closed hands its number to the next file it opens:
// to the X connection, say, into which the sound library's complaints on standard error would then
// go, and the server's answers never come. So each one closed is opened on /dev/null, the lowest
// free number being the one taken.
void prepare_process() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", fd ? O_WRONLY : O_RDONLY);
    }
}

void run_frame_loop(PROGRAM* program) {
    while (run_frame_loop_once(program)) {
    }
}

} // namespace raydemo

int main() { return WinMain(nullptr, nullptr, nullptr, 0); }
