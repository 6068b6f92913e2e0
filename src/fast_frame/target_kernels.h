// The kernels of one target and the steps of shading a row that they share; included inside the
// target's namespace after target_lanes.h.
#pragma once

#include "shortcuts.h"

constexpr int kRowVectors = kScreenWidth / kLaneCount;

// The segments of a batch: enough vectors of them to chain side by side that the divider stays
// busy (chain_batch.cpp), and no more, since the fewer segments a batch has the more batches a
// frame has for its threads to share out evenly.
constexpr int kSegmentsPerBatch =
    4 * kLaneCount < kMostSegmentsPerBatch ? 8 : kMostSegmentsPerBatch;
static_assert(kSegments % kSegmentsPerBatch == 0, "batches of whole segments");
static_assert(kRunPixels % kLaneCount == 0, "runs of whole vectors");

// The pixels of a row whose camera ray meets a sphere, in the order of x: where and which sphere,
// kept as doubles, in which they are found, and the hit point; then, with the shadow rays cast,
// a key of each that tells its shade. Entries past the last repeat it up to a whole vector, so
// that the shadow rays run in whole lanes, and there is room for a whole vector more.
struct STRUCK_PIXELS {
    int count = 0;
    alignas(64) double x[kScreenWidth + 2 * kLaneCount];
    alignas(64) double sphere[kScreenWidth + 2 * kLaneCount];
    alignas(64) double hit_x[kScreenWidth + 2 * kLaneCount];
    alignas(64) double hit_y[kScreenWidth + 2 * kLaneCount];
    alignas(64) double hit_z[kScreenWidth + 2 * kLaneCount];
    alignas(64) double span_key[kScreenWidth + 2 * kLaneCount];
};

// The key of a struck pixel: (x less its place in the list) * 32 + sphere * 2 + 1 if in shadow,
// all small integers and so exact. Neighbours in the list that are neighbours on the screen and
// have one shade have one key: x less the place stays the same along a span.
constexpr int kKeySphere = 2;
constexpr int kKeyPlace = 32;
static_assert(kSphereCount * kKeySphere <= kKeyPlace, "keys tell the spheres apart");

// FAST_KERNELS::chain_segment_batch (chain_batch.cpp).
void chain_segment_batch(CHAINED_ROWS* rows, int batch, int warm_up, double frame_dz,
                         SEGMENT_ENDS* ends);

// Per sphere, as bits, the runs of raster row `row` whose rays may meet it; the rays of every
// other run certainly miss it.
void find_candidates(const FRAME_SHADING& s, const CHAINED_ROWS& chained, int row,
                     unsigned runs_of_sphere[kSphereCount]);

// The camera rays of raster row `row`, as ray_color casts them, each against the spheres its run
// may meet only, in order. Lists the pixels whose ray meets a sphere in `struck`.
void cast_camera_rays(const FRAME_SHADING& s, const CHAINED_ROWS& chained, int row,
                      const unsigned runs_of_sphere[kSphereCount], STRUCK_PIXELS* struck);

// ray_color's shadow test for every struck pixel of a row: whether some sphere blocks the ray
// from its hit point towards the light, into the pixels' keys. Fills the entries past the last
// first.
void cast_shadow_rays(const FRAME_SHADING& s, STRUCK_PIXELS* struck);

// rasterbar_color, scroller_invert and the packing for screen row y, given its struck pixels;
// every other pixel's shade is black.
void color_row(const FRAME_SHADING& s, int y, const STRUCK_PIXELS& struck, std::uint32_t* out);
