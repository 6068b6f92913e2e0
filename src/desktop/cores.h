// The CPU quotas of Linux's control groups, which usable_cores (platform.h) keeps to.
#pragma once

#include <string>

namespace raydemo {

// The CPUs a quota allows, rounded up, from the text of a cgroup v2 "cpu.max" file ("150000
// 100000", or "max 100000" for none), or from cgroup v1's quota and period in microseconds (a
// quota of -1 for none); 0 where there is no quota or the text makes no sense.
int cpus_of_cpu_max(const char* text);
int cpus_of_cfs_quota(long long quota, long long period);

// The least quota of a process's control groups and of the groups above them, which all limit it,
// given the text of its /proc/self/cgroup and the folder the groups are mounted in
// (/sys/fs/cgroup, v2's groups at its top and v1's in cpu,cpuacct or cpu); 0 for none.
int cpus_of_cgroups(const std::string& proc_self_cgroup, const std::string& mounts);

} // namespace raydemo
