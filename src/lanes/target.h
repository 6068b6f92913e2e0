// A source compiled for one vector target of the list (targets.cmake). The build defines, for the
// target (cmake/vector_targets.cmake):
//
//   RAYDEMO_TARGET              its namespace, such as fast_avx2
//   RAYDEMO_TARGET_NAME         its name, such as "avx2"
//   RAYDEMO_TARGET_LANES        its lane header, such as "avx2.h"
//   RAYDEMO_TARGET_INTRINSICS   the compiler's header of its intrinsics, if it has any
//   RAYDEMO_TARGET_EXTENSIONS   the extensions it needs beyond the baseline, such as "avx2", if
//                               any ("" below where it needs none)
//   RAYDEMO_TARGET_COUNTS_DIVIDER  in the benchmark's build of the kernels alone, which counts
//                               every vector division and square root (count_division,
//                               count_root)
//
// Such a source includes this first, then its declarations, then writes its code as
//
//   RAYDEMO_TARGET_BEGIN
//   namespace raydemo::RAYDEMO_TARGET {
//   #include "target_lanes.h"
//   ...
//   } // namespace raydemo::RAYDEMO_TARGET
//   RAYDEMO_TARGET_END
//
// The extensions are switched on for that region only, by a pragma, not for the whole file by a
// compiler flag: every inline function and template of a shared or standard header that the file
// uses is then compiled as in any other file, and the one copy of it that the linker keeps can
// never hold an instruction that the processor lacks. Everything compiled for the target lies in
// its namespace (tests/instructions-test.sh checks the binaries for it).
#pragma once

#if !defined(RAYDEMO_TARGET)
#error "a source compiled for a vector target needs RAYDEMO_TARGET from the build"
#endif

#if defined(RAYDEMO_TARGET_INTRINSICS)
// GCC 12 takes the undefined inputs its AVX-512 intrinsics leave on purpose for uninitialised
// values (GCC bug 105593, mended in GCC 13); the header's own lines are spared the warning.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include RAYDEMO_TARGET_INTRINSICS
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

#include <cmath>

#if defined(RAYDEMO_TARGET_COUNTS_DIVIDER)
namespace raydemo {
// Defined where the counts are kept (src/benchmark/divider.cpp).
void count_division();
void count_root();
} // namespace raydemo
#define RAYDEMO_COUNT_DIVISION() ::raydemo::count_division()
#define RAYDEMO_COUNT_ROOT() ::raydemo::count_root()
#else
#define RAYDEMO_COUNT_DIVISION()
#define RAYDEMO_COUNT_ROOT()
#endif

#define RAYDEMO_PRAGMA(text) _Pragma(#text)
#define RAYDEMO_PRAGMA_EXPANDED(text) RAYDEMO_PRAGMA(text)
#if !defined(RAYDEMO_TARGET_EXTENSIONS)
#define RAYDEMO_TARGET_BEGIN
#define RAYDEMO_TARGET_END
#define RAYDEMO_TARGET_EXTENSIONS ""
#elif defined(__clang__)
#define RAYDEMO_TARGET_BEGIN                                                                       \
    RAYDEMO_PRAGMA_EXPANDED(clang attribute push(                                                  \
        __attribute__((target(RAYDEMO_TARGET_EXTENSIONS))), apply_to = function))
#define RAYDEMO_TARGET_END RAYDEMO_PRAGMA(clang attribute pop)
#else
#define RAYDEMO_TARGET_BEGIN                                                                       \
    RAYDEMO_PRAGMA(GCC push_options) RAYDEMO_PRAGMA_EXPANDED(GCC target(RAYDEMO_TARGET_EXTENSIONS))
#define RAYDEMO_TARGET_END RAYDEMO_PRAGMA(GCC pop_options)
#endif
