// The CPU quotas of Linux's control groups, which the cores the demo uses keep to.
#include <gtest/gtest.h>

#include "cores.h"
#include "platform.h"

namespace raydemo {

TEST(UsableCores, CpuQuotasRoundUp) {
    struct CASE {
        const char* cpu_max;
        int cpus;
    };
    const CASE v2[] = {
        {"max 100000\n", 0},    {"100000 100000\n", 1}, {"150000 100000\n", 2},
        {"50000 100000", 1},    {"1600000 100000", 16}, {"", 0},
        {"garbage", 0},         {"-1 100000", 0},       {"100000 0", 0},
        {"100000 100000 x", 0},
    };
    for (const CASE& c : v2)
        EXPECT_EQ(c.cpus, cpus_of_cpu_max(c.cpu_max)) << '"' << c.cpu_max << '"';
    EXPECT_EQ(0, cpus_of_cfs_quota(-1, 100000));
    EXPECT_EQ(3, cpus_of_cfs_quota(250000, 100000));
    EXPECT_EQ(1, cpus_of_cfs_quota(1000, 100000));
    EXPECT_GE(usable_cores(), 1);
}

} // namespace raydemo
