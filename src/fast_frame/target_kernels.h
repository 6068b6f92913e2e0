// The kernels of one target and the steps of shading a row that they share; included inside the
// target's namespace after target_lanes.h.
#pragma once

#include "shortcuts.h"

constexpr int kRunVectors = kRunPixels / kLaneCount;
static_assert(kRunPixels % kLaneCount == 0, "runs of whole vectors");

// The pixels of a row whose camera ray meets a sphere: where, which sphere, and whether the
// shadow ray from there is blocked. Entries past the last repeat it up to a whole vector, so that
// the shadow rays run in whole lanes.
struct STRUCK_PIXELS {
    int count = 0;
    int x[kScreenWidth + kLaneCount];
    int sphere[kScreenWidth + kLaneCount];
    alignas(64) double hit_x[kScreenWidth + kLaneCount];
    alignas(64) double hit_y[kScreenWidth + kLaneCount];
    alignas(64) double hit_z[kScreenWidth + kLaneCount];
    bool blocked[kScreenWidth + kLaneCount];
};

// FAST_KERNELS::chain_segment_batch (chain_batch.cpp).
void chain_segment_batch(CHAINED_ROWS* rows, int batch, int warm_up, double frame_dz,
                         SEGMENT_ENDS* ends);

// Per run of raster row `row`, as bits, the spheres that its rays may meet; every other sphere
// certainly misses all of them.
void find_candidates(const FRAME_SHADING& s, const CHAINED_ROWS& chained, int row,
                     unsigned candidates[kRowRuns]);

// The camera rays of the run of pixels from column `first` on, as ray_color casts them, against
// the `candidates` (bits) only, in order. Adds the pixels whose ray meets a sphere to `struck`.
void cast_camera_rays(const FRAME_SHADING& s, const CHAINED_ROWS& chained, int row, int first,
                      unsigned candidates, STRUCK_PIXELS* struck);

// ray_color's shadow test for every struck pixel of a row: whether some sphere blocks the ray
// from its hit point towards the light. Fills the entries past the last first.
void cast_shadow_rays(const FRAME_SHADING& s, STRUCK_PIXELS* struck);

// rasterbar_color, scroller_invert and the packing for screen row y, given its struck pixels;
// every other pixel's shade is black.
void color_row(const FRAME_SHADING& s, int y, const STRUCK_PIXELS& struck, std::uint32_t* out);
