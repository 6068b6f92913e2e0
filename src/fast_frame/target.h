// The vector target that a kernel source of the fast frame is compiled for, chosen by the build
// with one definition, FAST_TARGET_SSE2, _AVX2, _AVX512, _NEON or _GENERIC: its namespace and its
// instruction set. Such a source includes this first, then its declarations, then writes its code
// as
//
//   FAST_TARGET_BEGIN
//   namespace FAST_TARGET {
//   #include "target_lanes.h"
//   ...
//   } // namespace FAST_TARGET
//   FAST_TARGET_END
//
// The instruction set is switched on for that region only, by a pragma, not for the whole file
// by a compiler flag: every inline function and template of a shared or standard header that the
// file uses is then compiled as in any other file, and the one copy of it that the linker keeps
// can never hold an instruction that the processor lacks. Everything compiled for the target lies
// in its namespace (tests/instructions_test.sh checks the binary for it).
#pragma once

#if defined(FAST_TARGET_AVX512)
// GCC 12 takes the undefined inputs its AVX-512 intrinsics leave on purpose for uninitialised
// values (GCC bug 105593, mended in GCC 13); the header's own lines are spared the warning.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#define FAST_TARGET fast_avx512
#define FAST_TARGET_NAME "avx512"
#define FAST_TARGET_ISA "avx512f,avx512dq,avx512bw,avx512vl"
#elif defined(FAST_TARGET_AVX2)
#include <immintrin.h>
#define FAST_TARGET fast_avx2
#define FAST_TARGET_NAME "avx2"
#define FAST_TARGET_ISA "avx2"
#elif defined(FAST_TARGET_SSE2)
#include <emmintrin.h>
#define FAST_TARGET fast_sse2
#define FAST_TARGET_NAME "sse2"
#elif defined(FAST_TARGET_NEON)
#include <arm_neon.h>
#define FAST_TARGET fast_neon
#define FAST_TARGET_NAME "neon"
#elif defined(FAST_TARGET_GENERIC)
#define FAST_TARGET fast_generic
#define FAST_TARGET_NAME "generic"
#else
#error "a fast-frame kernel source needs FAST_TARGET_<NAME> from the build"
#endif

#include <cmath>

#define FAST_PRAGMA(text) _Pragma(#text)
#define FAST_PRAGMA_EXPANDED(text) FAST_PRAGMA(text)
#if !defined(FAST_TARGET_ISA)
#define FAST_TARGET_BEGIN
#define FAST_TARGET_END
#elif defined(__clang__)
#define FAST_TARGET_BEGIN                                                                          \
    FAST_PRAGMA_EXPANDED(                                                                          \
        clang attribute push(__attribute__((target(FAST_TARGET_ISA))), apply_to = function))
#define FAST_TARGET_END FAST_PRAGMA(clang attribute pop)
#else
#define FAST_TARGET_BEGIN                                                                          \
    FAST_PRAGMA(GCC push_options) FAST_PRAGMA_EXPANDED(GCC target(FAST_TARGET_ISA))
#define FAST_TARGET_END FAST_PRAGMA(GCC pop_options)
#endif
