/*
 * Measures process CPU time, pins threads and runs a busy load, with one of three implementations
 * picked by the preprocessor: Windows, Linux, or other systems, where pinning does nothing and the
 * load is refused. On Linux, `started_set` holds the affinity read at startup, and the core
 * search, unpinning and the load all work from it. The load forks spinning children and records
 * their pids in BUSY_LOAD, whose destructor ends them.
 */
#include "load.h"

#include <cstdio>

#if defined(_WIN32)
#include <windows.h>
#else
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif
#endif

namespace raydemo {

#if defined(_WIN32)

double process_cpu_ms() {
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user)) return 0;
    auto ticks = [](FILETIME time) {
        return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    // 10,000 ticks make a millisecond, so 156,250 ticks come out as 15.625.
    return (ticks(kernel) + ticks(user)) / 1e4; // in units of 100 ns
}

namespace {
DWORD_PTR process_mask() {
    DWORD_PTR process = 0, system = 0;
    return GetProcessAffinityMask(GetCurrentProcess(), &process, &system) ? process : 0;
}
} // namespace

int last_usable_core() {
    const DWORD_PTR mask = process_mask();
    int last = -1;
    // A mask of binary 1011 gives core 3; the zero mask of a failed query leaves -1.
    for (int core = 0; core < int(8 * sizeof(DWORD_PTR)); ++core)
        if (mask >> core & 1) last = core;
    return last;
}

void pin_thread_to(int core) { SetThreadAffinityMask(GetCurrentThread(), DWORD_PTR(1) << core); }
void unpin_thread() { SetThreadAffinityMask(GetCurrentThread(), process_mask()); }

BUSY_LOAD::~BUSY_LOAD() {}

bool start_busy_load(int /*per_core*/, BUSY_LOAD* /*load*/) {
    std::fprintf(stderr, "benchmark: --busy is for Linux; on Windows, start the load yourself\n");
    return false;
}

#else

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
// Read before main, while no thread is pinned: sched_getaffinity(0) reports the calling thread, so
// a read after pinning would give a single core.
cpu_set_t started_set = process_set();
} // namespace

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

BUSY_LOAD::~BUSY_LOAD() {
    for (long process : processes)
        kill(pid_t(process), SIGKILL);
    // Reaps the children, so that none stays a zombie; all are signalled first, so the waits
    // overlap.
    for (long process : processes)
        waitpid(pid_t(process), nullptr, 0);
}

bool start_busy_load(int per_core, BUSY_LOAD* load) {
    const pid_t parent = getpid();
    for (int core = 0; core < CPU_SETSIZE; ++core) {
        if (!CPU_ISSET(core, &started_set)) continue;
        for (int k = 0; k < per_core; ++k) {
            const pid_t child = fork();
            if (child < 0) {
                std::perror("benchmark: cannot start a busy process");
                // Children already started stay in `load`, and its destructor ends them.
                return false;
            }
            if (child == 0) {
                // Ends with the benchmark, even one that is killed.
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                // A parent that died before the prctl call sends no signal, but the child's parent
                // pid has then changed.
                if (getppid() != parent) _exit(0);
                pin_thread_to(core);
                // The child never leaves this loop, so only the parent records pids; volatile
                // keeps the empty loop from being optimized away.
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
bool start_busy_load(int /*per_core*/, BUSY_LOAD* /*load*/) {
    std::fprintf(stderr, "benchmark: --busy is for Linux\n");
    return false;
}

#endif
#endif

} // namespace raydemo
