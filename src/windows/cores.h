// The CPU rate of a Windows job, which usable_cores (platform.h) keeps to.
#pragma once

namespace raydemo {

// The CPUs a job's hard cap on its CPU rate allows, rounded up: the rate is the job's share of
// every CPU of the system in hundredths of a per cent, so 5000 on 16 CPUs is 8. 0 where a rate
// makes no sense.
int cpus_of_cpu_rate(unsigned long rate, int system_cpus);

} // namespace raydemo
