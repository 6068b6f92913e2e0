// The cores a process may keep busy on Linux: its CPU affinity, and its control groups' quotas.
#include "cores.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

#include "process.h"

namespace raydemo {

int cpus_of_cfs_quota(long long quota, long long period) {
    if (quota <= 0 || period <= 0) return 0;
    // Rounded up without forming quota + period, which a quota near the largest number overflows.
    long long cpus = quota / period + (quota % period != 0);
    return static_cast<int>(std::min(cpus, 1LL << 20));
}

int cpus_of_cpu_max(const char* text) {
    // strtoll, whose result beyond the range of a long long is the end of the range, not
    // undefined as sscanf's is.
    char* end = nullptr;
    const long long quota = std::strtoll(text, &end, 10);
    if (end == text) return 0; // "max", or no number
    const char* period_text = end;
    const long long period = std::strtoll(period_text, &end, 10);
    if (end == period_text) return 0;
    while (std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    return *end ? 0 : cpus_of_cfs_quota(quota, period);
}

namespace {

std::string file_text(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

long long file_number(const std::string& path) {
    long long number = 0;
    std::ifstream(path) >> number;
    return number;
}

} // namespace

int cpus_of_cgroups(const std::string& groups_text, const std::string& mounts) {
    int least = 0;
    auto limit = [&](int cpus) {
        if (cpus > 0) least = least ? std::min(least, cpus) : cpus;
    };
    std::istringstream groups(groups_text);
    for (std::string line; std::getline(groups, line);) {
        // "0::/path" for v2; "N:cpu,cpuacct:/path" for v1's controller of CPU time.
        size_t first = line.find(':'), second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        std::string controllers = line.substr(first + 1, second - first - 1);
        std::string path = line.substr(second + 1);
        bool v2 = line.compare(0, first, "0") == 0 && controllers.empty();
        bool v1 = (',' + controllers + ',').find(",cpu,") != std::string::npos;
        // The group and each group above it, up to the root, while the path has a parent.
        for (;;) {
            if (v2) limit(cpus_of_cpu_max(file_text(mounts + path + "/cpu.max").c_str()));
            if (v1) {
                for (const char* controller : {"/cpu,cpuacct", "/cpu"}) {
                    std::string group = mounts + controller + path;
                    limit(cpus_of_cfs_quota(file_number(group + "/cpu.cfs_quota_us"),
                                            file_number(group + "/cpu.cfs_period_us")));
                }
            }
            const size_t parent = path.rfind('/');
            if (path == "/" || parent == std::string::npos) break;
            path = path.substr(0, parent);
        }
    }
    return least;
}

// The cores the process may run on, from its CPU affinity where the system tells it, and no more
// than its control group's CPU quota allows, rounded up: a container limited to 1.5 CPUs of 16
// gets 2.
int usable_cores() {
    int cores = static_cast<int>(std::thread::hardware_concurrency());
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
#endif
    if (int quota = cpus_of_cgroups(file_text("/proc/self/cgroup"), "/sys/fs/cgroup"))
        cores = std::min(cores, quota);
    return std::max(1, cores);
}

} // namespace raydemo
