// The benchmark's yardstick: how fast this processor's divider goes in each target's lanes, and
// how much of its work each target's frame asks for, from a build of the kernels that counts it.
#pragma once

#include "kernels.h"

namespace raydemo {

// The time of one vector division and of one vector square root, in nanoseconds, each issued
// among many independent ones: the divider's pace, not the wait for one result.
struct DIVIDER_PACE {
    double division_ns, root_ns;
};

// The counted twin of a variant, which draws the same frames, and that variant's divider pace,
// measured in its lanes, in this build.
struct DIVIDER_YARDSTICK {
    const FAST_KERNELS* counted;
    DIVIDER_PACE (*pace)();
};
DIVIDER_YARDSTICK divider_yardstick(const FAST_KERNELS& variant);

// The vector divisions and square roots that the counted kernels have made so far, on one thread
// (their count_division and count_root, declared in lanes/target.h, add to it).
struct DIVIDER_COUNT {
    long divisions, roots;
};
extern DIVIDER_COUNT divider_count;

} // namespace raydemo
