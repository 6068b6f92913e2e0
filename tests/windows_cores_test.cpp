// The cores the demo uses on Windows: the process's affinity, and its job's CPU rate.
#include <gtest/gtest.h>
#include <windows.h>

#include "cores.h"
#include "platform.h"

namespace raydemo {

TEST(UsableCores, JobCpuRatesRoundUp) {
    struct CASE {
        unsigned long rate;
        int system_cpus, cpus;
    };
    // Rates count in ten-thousandths of all CPUs: 5001 of 16 is 8.0016, so 9, while 625 is exactly
    // 1. A rate outside 1 to 10000, or no CPUs, gives 0.
    const CASE cases[] = {
        {10000, 16, 16}, {5000, 16, 8}, {5001, 16, 9},  {1, 16, 1},   {625, 16, 1},
        {626, 16, 2},    {0, 16, 0},    {10001, 16, 0}, {5000, 0, 0}, {4294967295ul, 64, 0},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(c.cpus, cpus_of_cpu_rate(c.rate, c.system_cpus))
            << c.rate << " of " << c.system_cpus << " CPUs";
}

TEST(UsableCores, KeepToTheAffinity) {
    DWORD_PTR process = 0, system = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
    EXPECT_GE(usable_cores(), 1);
    // Keeps just the lowest set bit, as 0b1100 gives 0b0100, a core the process already has.
    ASSERT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), process & -process));
    EXPECT_EQ(1, usable_cores());
    // Affinity is process-wide, so later tests would otherwise stay on one core.
    SetProcessAffinityMask(GetCurrentProcess(), process);
}

} // namespace raydemo
