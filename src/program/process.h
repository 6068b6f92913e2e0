// What a program asks of its process and the processors it runs on, which each platform's folder
// gives without SDL, for the tools that draw frames without it as much as for the demo: how many
// cores it may keep busy, and for the capture tool and the benchmark, its standard output, the
// folders it writes into, its CPU time, and threads and processes held to cores.
#pragma once

#include <string>
#include <vector>

namespace raydemo {

// How many cores this process may keep busy: at least 1.
int usable_cores();

// The folder that holds this program's own file, without a separator at its end; empty where the
// system cannot tell.
std::string program_folder();

// Makes standard output carry bytes as they are, where the system would otherwise turn each
// newline into a carriage return and a newline.
void set_binary_standard_output();

// Gives a program that Windows starts without a console, as it does every GUI program, the
// console of the program that started it, where there is one, for its standard output and error
// where those lead nowhere: so raydemo --help answers in a Command Prompt, and started from
// Explorer it shows nothing. Nothing to do elsewhere.
void attach_to_parents_console();

// Why files cannot be written into the folder `dir`, in words, or null.
const char* folder_problem(const char* dir);

// The CPU time that every thread of the process has taken so far, in milliseconds.
double process_cpu_ms();

// The last core the process may run on, or -1 where that cannot be told.
int last_usable_core();

// Holds the calling thread to `core`, and lets it go back to every core the process may use.
void pin_thread_to(int core);
void unpin_thread();

// Processes that do nothing but keep a core busy, `per_core` on each core the process may use,
// each held to its core. They end with the load, or with the program, however it ends.
struct BUSY_LOAD {
    BUSY_LOAD() = default;
    BUSY_LOAD(const BUSY_LOAD&) = delete;
    BUSY_LOAD& operator=(const BUSY_LOAD&) = delete;
    ~BUSY_LOAD();
    std::vector<long> processes;
};
// Starts them; where it cannot, says why on standard error after `program` and returns false.
bool start_busy_load(const char* program, int per_core, BUSY_LOAD* load);

} // namespace raydemo
