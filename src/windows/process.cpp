// The process on Windows, for the capture tool and the benchmark: its standard output, the
// folders it writes into, its CPU time, and threads held to cores.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "process.h"

namespace raydemo {

std::string program_folder() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    if (length == 0 || length >= sizeof path) return "";
    const std::string program(path, length);
    const size_t separator = program.find_last_of("\\/");
    return separator == std::string::npos ? "" : program.substr(0, separator);
}

// In text mode every byte 0x0A written would go out as 0x0D 0x0A.
void set_binary_standard_output() { _setmode(_fileno(stdout), _O_BINARY); }

namespace {

// A standard handle that leads somewhere: one the parent handed over, to a file or a pipe, is kept.
bool leads_somewhere(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

} // namespace

void attach_to_parents_console() {
    const bool output = leads_somewhere(STD_OUTPUT_HANDLE),
               error = leads_somewhere(STD_ERROR_HANDLE);
    if ((output && error) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
    // Standard output is sent on its way where it is written; standard error goes at once.
    if (!output) std::freopen("CONOUT$", "w", stdout);
    if (!error && std::freopen("CONOUT$", "w", stderr)) std::setvbuf(stderr, nullptr, _IONBF, 0);
}

const char* folder_problem(const char* dir) {
    struct stat status;
    if (stat(dir, &status) != 0) return std::strerror(errno);
    if (!S_ISDIR(status.st_mode)) return "not a folder";
    // Windows' access() knows no X_OK.
    if (access(dir, W_OK) != 0) return std::strerror(errno);
    return nullptr;
}

double process_cpu_ms() {
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user)) return 0;
    auto ticks = [](FILETIME time) {
        return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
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
    for (int core = 0; core < int(8 * sizeof(DWORD_PTR)); ++core)
        if (mask >> core & 1) last = core;
    return last;
}

void pin_thread_to(int core) { SetThreadAffinityMask(GetCurrentThread(), DWORD_PTR(1) << core); }
void unpin_thread() { SetThreadAffinityMask(GetCurrentThread(), process_mask()); }

BUSY_LOAD::~BUSY_LOAD() {}

bool start_busy_load(const char* program, int /*per_core*/, BUSY_LOAD* /*load*/) {
    std::fprintf(stderr, "%s: --busy is for Linux; on Windows, start the load yourself\n", program);
    return false;
}

} // namespace raydemo
