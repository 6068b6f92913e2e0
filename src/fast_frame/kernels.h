// The fast frame's kernels for one vector target, the variants this program was built with, and
// the choice among them. The kernels are compiled once for each target of the list
// (src/lanes/targets.cmake), each in a namespace of its own; the rest of the fast frame calls them
// through one of these tables.
#pragma once

#include "direction_chain.h"
#include "frame_shading.h"
#include "targets.h"

namespace raydemo {

struct FAST_KERNELS {
    const char* name;       // as in the list of targets: "avx512", "avx2", "sse2", "neon", ...
    const char* extensions; // what the processor must have beyond its family's baseline, such
                            // as "avx512f,avx512dq,avx512bw,avx512vl"; "" for none
    int lane_count;
    int segments_per_batch;
    // Chains the segments of batch `batch` into `rows`, each from the guess `warm_up` pixels
    // before its first pixel, except segment 0, which starts from `frame_dz`, the true z entering
    // the frame.
    void (*chain_segment_batch)(CHAINED_ROWS* rows, int batch, int warm_up, double frame_dz,
                                SEGMENT_ENDS* ends);
    // Shades raster rows [first, end), which must lie in the window of chained rows, into the
    // target.
    void (*shade_rows)(const FRAME_SHADING& shading, const CHAINED_ROWS& chained,
                       FRAME_TARGET target, int first, int end);
};

// Each target's table, defined in its namespace by its kernels (shade_rows.cpp).
#define RAYDEMO_DECLARE_KERNELS(name, runs)                                                        \
    namespace fast_##name {                                                                        \
        extern const FAST_KERNELS kernels;                                                         \
    }
RAYDEMO_TARGETS(RAYDEMO_DECLARE_KERNELS)
#undef RAYDEMO_DECLARE_KERNELS

// The variants built into this program, widest first; fast_variant(i) for i below the count.
int fast_variant_count();
const FAST_KERNELS& fast_variant(int index);
// Whether this processor, and the system, can run a variant's instructions.
bool runs_here(const FAST_KERNELS& variant);
// The variant the demo draws with: the first that runs here, chosen once.
const FAST_KERNELS& chosen_variant();

} // namespace raydemo
