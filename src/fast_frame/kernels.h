// The fast frame's kernels for one vector target, the targets this program was built with, and
// the choice among them. The kernels are compiled once per target (target.h), each in a namespace
// of its own; the rest of the fast frame calls them through one of these tables.
#pragma once

#include <cstdint>

#include "direction_chain.h"
#include "frame_shading.h"

struct FAST_KERNELS {
    const char* name; // "avx512", "avx2", "sse2", "neon" or "generic"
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

// Each target's table, defined in its namespace by its kernels.
namespace fast_avx512 {
extern const FAST_KERNELS kernels;
}
namespace fast_avx2 {
extern const FAST_KERNELS kernels;
}
namespace fast_sse2 {
extern const FAST_KERNELS kernels;
}
namespace fast_neon {
extern const FAST_KERNELS kernels;
}
namespace fast_generic {
extern const FAST_KERNELS kernels;
}

// The variants built into this program, widest first; fast_variant(i) for i below the count.
int fast_variant_count();
const FAST_KERNELS& fast_variant(int index);
// Whether this processor, and the system, can run a variant's instructions.
bool runs_here(const FAST_KERNELS& variant);
// The variant the demo draws with: the first that runs here, chosen once.
const FAST_KERNELS& chosen_variant();
