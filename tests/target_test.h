// Tests compiled once per vector target, like the fast frame's kernels (src/fast_frame/target.h):
// each source writes its checks in the target's namespace and region and registers them with
// TARGET_TEST outside it, where the registration runs on any processor. A test of a target that
// this processor cannot run is skipped, and says so.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "kernels.h"

#define TARGET_SUITE_OF(suite, target) suite##_##target
#define TARGET_SUITE(suite, target) TARGET_SUITE_OF(suite, target)
#define TARGET_TEST(suite, name)                                                                   \
    TEST(TARGET_SUITE(suite, FAST_TARGET), name) {                                                 \
        if (!runs_here(FAST_TARGET::kernels))                                                      \
            GTEST_SKIP() << FAST_TARGET_NAME << " does not run on this processor";                 \
        FAST_TARGET::TARGET_SUITE(suite, name)();                                                  \
    }

// The same value to the bit, 0 and -0 apart; any NaN is the same as any other, since which of two
// NaNs an operation passes on is the processor's choice and never reaches a pixel.
inline bool same_value(double a, double b) {
    if (a != a || b != b) return a != a && b != b;
    std::uint64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}
