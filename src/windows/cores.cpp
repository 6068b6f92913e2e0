// The cores a process may keep busy on Windows: its affinity, and its job's CPU rate.
#include "cores.h"

#include <windows.h>

#include <algorithm>

#include "process.h"

namespace raydemo {

int cpus_of_cpu_rate(unsigned long rate, int system_cpus) {
    if (rate == 0 || rate > 10000 || system_cpus <= 0) return 0;
    const unsigned long long shares = static_cast<unsigned long long>(rate) * system_cpus;
    return static_cast<int>((shares + 9999) / 10000);
}

namespace {

int bits_set(DWORD_PTR mask) {
    int count = 0;
    for (; mask; mask &= mask - 1)
        ++count;
    return count;
}

// The CPUs the process's job allows by a hard cap on its CPU rate; 0 for none.
int job_cpus(int system_cpus) {
    JOBOBJECT_CPU_RATE_CONTROL_INFORMATION control = {};
    if (!QueryInformationJobObject(nullptr, JobObjectCpuRateControlInformation, &control,
                                   sizeof control, nullptr))
        return 0;
    const DWORD hard_cap =
        JOB_OBJECT_CPU_RATE_CONTROL_ENABLE | JOB_OBJECT_CPU_RATE_CONTROL_HARD_CAP;
    if ((control.ControlFlags & hard_cap) != hard_cap) return 0;
    return cpus_of_cpu_rate(control.CpuRate, system_cpus);
}

} // namespace

// The CPUs of the process's affinity, within the group of up to 64 that it runs in, and no more
// than its job's CPU rate allows, rounded up.
int usable_cores() {
    DWORD_PTR process = 0, system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return 1;
    int cores = bits_set(process);
    if (int job = job_cpus(bits_set(system))) cores = std::min(cores, job);
    return std::max(1, cores);
}

} // namespace raydemo
