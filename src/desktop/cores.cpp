// The cores a process may keep busy on Linux: its CPU affinity, and its control groups' quotas.
#include "cores.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

#include "platform.h"

namespace raydemo {

int cpus_of_cfs_quota(long long quota, long long period) {
    if (quota <= 0 || period <= 0) return 0;
    long long cpus = (quota + period - 1) / period;
    return static_cast<int>(std::min(cpus, 1LL << 20));
}

int cpus_of_cpu_max(const char* text) {
    long long quota = 0, period = 0;
    char end = 0;
    if (std::sscanf(text, "%lld %lld %c", &quota, &period, &end) != 2) return 0;
    return cpus_of_cfs_quota(quota, period);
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

// The least quota of the process's control group and of the groups above it, which all limit it;
// 0 for none. The groups are looked up where systems mount them, v2 first.
int cgroup_cpus() {
    int least = 0;
    auto limit = [&](int cpus) {
        if (cpus > 0) least = least ? std::min(least, cpus) : cpus;
    };
    std::istringstream groups(file_text("/proc/self/cgroup"));
    for (std::string line; std::getline(groups, line);) {
        // "0::/path" for v2; "N:cpu,cpuacct:/path" for v1's controller of CPU time.
        size_t first = line.find(':'), second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        std::string controllers = line.substr(first + 1, second - first - 1);
        std::string path = line.substr(second + 1);
        bool v2 = line.compare(0, first, "0") == 0 && controllers.empty();
        bool v1 = (',' + controllers + ',').find(",cpu,") != std::string::npos;
        for (;;) {
            if (v2) limit(cpus_of_cpu_max(file_text("/sys/fs/cgroup" + path + "/cpu.max").c_str()));
            if (v1) {
                for (const char* mount : {"/sys/fs/cgroup/cpu,cpuacct", "/sys/fs/cgroup/cpu"}) {
                    std::string group = mount + path;
                    limit(cpus_of_cfs_quota(file_number(group + "/cpu.cfs_quota_us"),
                                            file_number(group + "/cpu.cfs_period_us")));
                }
            }
            if (path.empty() || path == "/") break;
            path = path.substr(0, path.rfind('/'));
        }
    }
    return least;
}

} // namespace

// The cores the process may run on, from its CPU affinity where the system tells it, and no more
// than its control group's CPU quota allows, rounded up: a container limited to 1.5 CPUs of 16
// gets 2.
int usable_cores() {
    int cores = static_cast<int>(std::thread::hardware_concurrency());
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
#endif
    if (int quota = cgroup_cpus()) cores = std::min(cores, quota);
    return std::max(1, cores);
}

} // namespace raydemo
