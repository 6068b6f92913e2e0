// The CPU quotas of Linux's control groups, which the cores the demo uses keep to, read from
// whatever the files hold: the kernel writes none of the hostile values here, but a broken or
// hostile mount can.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "cores.h"
#include "platform.h"
#include "test_support.h"
#include "wav_files.h"

namespace raydemo {

TEST(UsableCores, CpuQuotasRoundUp) {
    struct CASE {
        const char* cpu_max;
        int cpus;
    };
    const CASE v2[] = {
        {"max 100000\n", 0},
        {"100000 100000\n", 1},
        {"150000 100000\n", 2},
        {"50000 100000", 1},
        {"1600000 100000", 16},
        {"", 0},
        {"garbage", 0},
        {"-1 100000", 0},
        {"100000 0", 0},
        {"100000 100000 x", 0},
        // Quotas near the largest number, which a sum of quota and period would overflow: as many
        // CPUs as the reader allows at most, not 1 or more than that.
        {"9223372036854775807 4096", 1 << 20},
        {"9223372036854775807 100000", 1 << 20},
        {"9223372036854775807 9223372036854775807", 1},
        {"99999999999999999999 100000", 1 << 20},
        {" 100000   100000 \n", 1},
        {"100000", 0},
    };
    for (const CASE& c : v2)
        EXPECT_EQ(c.cpus, cpus_of_cpu_max(c.cpu_max)) << '"' << c.cpu_max << '"';
    EXPECT_EQ(0, cpus_of_cfs_quota(-1, 100000));
    EXPECT_EQ(3, cpus_of_cfs_quota(250000, 100000));
    EXPECT_EQ(1, cpus_of_cfs_quota(1000, 100000));
    EXPECT_EQ(1 << 20, cpus_of_cfs_quota(LLONG_MAX, 100000));
    EXPECT_GE(usable_cores(), 1);
}

TEST(UsableCores, ControlGroupsOfAnyShape) {
    // A mount of the groups: v2 at its top, v1's controller of CPU time in cpu,cpuacct; a limit of
    // 3 CPUs on the group a/b, of 2 above it on a, and a v1 quota near the largest number.
    TEMP_DIR mounts;
    ASSERT_FALSE(mounts.path.empty());
    auto write = [&](const std::string& file, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(mounts.file(file)).parent_path());
        ASSERT_TRUE(write_file(mounts.file(file), Bytes(text.begin(), text.end())));
    };
    write("a/b/cpu.max", "300000 100000\n");
    write("a/cpu.max", "200000 100000\n");
    write("cpu.max", "max 100000\n");
    write("cpu,cpuacct/v1/cpu.cfs_quota_us", "9223372036854775807\n");
    write("cpu,cpuacct/v1/cpu.cfs_period_us", "100000\n");
    write("cpu,cpuacct/small/cpu.cfs_quota_us", "150000\n");
    write("cpu,cpuacct/small/cpu.cfs_period_us", "100000\n");
    struct CASE {
        const char* proc_self_cgroup;
        int cpus;
    };
    const CASE cases[] = {
        {"0::/a/b\n", 2},
        {"0::/a\n", 2},
        {"0::/\n", 0},
        {"0::\n", 0},
        {"3:cpu,cpuacct:/v1\n", 1 << 20},
        {"3:cpu,cpuacct:/small\n0::/a/b\n", 2},
        {"3:cpuacct,cpu:/small\n", 2},
        // Paths with no parent to go up to, which once kept the reader walking for ever.
        {"4:memory:relative\n", 0},
        {"0::relative\n", 0},
        {"3:cpu:no/slash/first\n", 0},
        {"0::a/b\n", 0},
        // Lines that are no group at all.
        {"", 0},
        {"garbage\n", 0},
        {"::::\n", 0},
        {"0::/a/../a/b\n", 2},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(c.cpus, cpus_of_cgroups(c.proc_self_cgroup, mounts.path))
            << '"' << c.proc_self_cgroup << '"';
}

TEST(UsableCores, FollowTheAffinity) {
    // The process's own mask, set here to one core and then two of those it may use, and put
    // back: the count is the mask's, or less where a quota allows less.
    cpu_set_t own;
    ASSERT_EQ(0, sched_getaffinity(0, sizeof own, &own));
    const int all = usable_cores();
    ASSERT_GE(all, 1);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE && cpus.size() < 2; ++cpu)
        if (CPU_ISSET(cpu, &own)) cpus.push_back(cpu);
    for (size_t count = 1; count <= cpus.size(); ++count) {
        cpu_set_t some;
        CPU_ZERO(&some);
        for (size_t k = 0; k < count; ++k)
            CPU_SET(cpus[k], &some);
        ASSERT_EQ(0, sched_setaffinity(0, sizeof some, &some));
        const int usable = usable_cores();
        ASSERT_EQ(0, sched_setaffinity(0, sizeof own, &own));
        EXPECT_EQ(std::min<int>(int(count), all), usable) << count << " cores in the mask";
    }
    if (cpus.size() < 2) std::printf("only one core to set the mask to\n");
}

} // namespace raydemo
