// Tests compiled once per vector target, like the fast frame's kernels (src/lanes/target.h): each
// source writes its checks in the target's namespace and region and registers them with
// RAYDEMO_TARGET_TEST outside it, where the registration runs on any processor. A test of a target
// that this processor cannot run is skipped, and says so.
#pragma once

#include <gtest/gtest.h>

#include "kernels.h"
#include "test_support.h"

#define RAYDEMO_TARGET_SUITE_OF(suite, target) suite##_##target
#define RAYDEMO_TARGET_SUITE(suite, target) RAYDEMO_TARGET_SUITE_OF(suite, target)
#define RAYDEMO_TARGET_TEST(suite, name)                                                           \
    TEST(RAYDEMO_TARGET_SUITE(suite, RAYDEMO_TARGET), name) {                                      \
        if (!raydemo::runs_here(raydemo::RAYDEMO_TARGET::kernels))                                 \
            GTEST_SKIP() << RAYDEMO_TARGET_NAME << " does not run on this processor";              \
        raydemo::RAYDEMO_TARGET::RAYDEMO_TARGET_SUITE(suite, name)();                              \
    }
