// What the benchmark measures a person's cost with: the CPU time of the whole process, a thread
// held to one core, and busy processes that share the cores with it.
#pragma once

#include <vector>

namespace raydemo {

// The CPU time that every thread of the process has taken so far, in milliseconds.
double process_cpu_ms();

// The last core the process may run on, or -1 where that cannot be told.
int last_usable_core();

// Holds the calling thread to `core`, and lets it go back to every core the process may use.
void pin_thread_to(int core);
void unpin_thread();

// Processes that do nothing but keep a core busy, `per_core` on each core the process may use,
// each held to its core. They end with the load, or with the benchmark, however it ends.
struct BUSY_LOAD {
    BUSY_LOAD() = default;
    BUSY_LOAD(const BUSY_LOAD&) = delete;
    BUSY_LOAD& operator=(const BUSY_LOAD&) = delete;
    ~BUSY_LOAD();
    std::vector<long> processes;
};
// Starts them; where it cannot, says why on standard error and returns false.
bool start_busy_load(int per_core, BUSY_LOAD* load);

} // namespace raydemo
