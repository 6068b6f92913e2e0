// The process on Linux and the other POSIX systems, for the capture tool and the benchmark: its
// standard output, the folders it writes into, its CPU time, and threads and processes held to
// cores, which only Linux tells and allows.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#endif

#include "process.h"

namespace raydemo {

std::string program_folder() {
#if defined(__linux__)
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    // readlink adds no terminating zero, so the text is built from the length. A result that fills
    // the buffer may have been cut short and counts as a failure.
    if (length <= 0 || size_t(length) >= sizeof path) return "";
    const std::string program(path, size_t(length));
    const size_t slash = program.rfind('/');
    return slash == std::string::npos ? "" : program.substr(0, slash);
#else
    return "";
#endif
}

// A POSIX system never changes the bytes written.
void set_binary_standard_output() {}

void attach_to_parents_console() {}

// Returns null for a folder that can be written into, otherwise the reason it can't. Creating a
// file in a folder takes both write and search permission, hence both flags. A text from strerror
// may be overwritten by a later call, so use it at once.
const char* folder_problem(const char* dir) {
    struct stat status;
    if (stat(dir, &status) != 0) return std::strerror(errno);
    if (!S_ISDIR(status.st_mode)) return "not a folder";
    if (access(dir, W_OK | X_OK) != 0) return std::strerror(errno);
    return nullptr;
}

// The time of all the process's threads together, so it can outrun the clock on the wall: 2 s and
// 500,000,000 ns give 2500. It is 0 if the clock can't be read.
double process_cpu_ms() {
    timespec time;
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time) != 0) return 0;
    return time.tv_sec * 1e3 + time.tv_nsec / 1e6;
}

#if defined(__linux__)

namespace {
cpu_set_t process_set() {
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    return set;
}
// Read during static initialisation, before main() can pin a thread, so it keeps the cores the
// process was given; unpin_thread returns to it.
cpu_set_t started_set = process_set();
} // namespace

// The highest core number, not a count: cores 0, 2 and 5 give 5, and an empty set gives -1.
int last_usable_core() {
    int last = -1;
    for (int core = 0; core < CPU_SETSIZE; ++core)
        if (CPU_ISSET(core, &started_set)) last = core;
    return last;
}

void pin_thread_to(int core) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    pthread_setaffinity_np(pthread_self(), sizeof one, &one);
}

void unpin_thread() { pthread_setaffinity_np(pthread_self(), sizeof started_set, &started_set); }

// All are killed before the first is waited for, so none runs on meanwhile; waitpid then reaps
// them, leaving no zombies.
BUSY_LOAD::~BUSY_LOAD() {
    for (long process : processes)
        kill(pid_t(process), SIGKILL);
    for (long process : processes)
        waitpid(pid_t(process), nullptr, 0);
}

bool start_busy_load(const char* program, int per_core, BUSY_LOAD* load) {
    const pid_t parent = getpid();
    for (int core = 0; core < CPU_SETSIZE; ++core) {
        if (!CPU_ISSET(core, &started_set)) continue;
        for (int k = 0; k < per_core; ++k) {
            const pid_t child = fork();
            if (child < 0) {
                std::fprintf(stderr, "%s: cannot start a busy process: %s\n", program,
                             std::strerror(errno));
                // The processes already started stay in `load`, whose destructor ends them.
                return false;
            }
            if (child == 0) {
                // Ends with the program, even one that is killed.
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                // If the parent died before prctl took effect, its death signal would never come.
                if (getppid() != parent) _exit(0);
                pin_thread_to(core);
                // The volatile counter keeps the compiler from dropping an endless loop without
                // effects. The child never leaves it, so only the parent reaches the push_back.
                for (volatile unsigned long spin = 0;; ++spin) {
                }
            }
            load->processes.push_back(child);
        }
    }
    return true;
}

#else

int last_usable_core() { return -1; }
void pin_thread_to(int /*core*/) {}
void unpin_thread() {}
BUSY_LOAD::~BUSY_LOAD() {}
bool start_busy_load(const char* program, int /*per_core*/, BUSY_LOAD* /*load*/) {
    std::fprintf(stderr, "%s: --busy is for Linux\n", program);
    return false;
}

#endif

} // namespace raydemo
