// The chain of camera-ray directions through a frame. Pixel p's direction is the normalisation of
// (dx, dy, z), where z is what pixel p - 1's normalisation left: a square root and a division per
// pixel, each waiting for the last. Run alone, that chain leaves the divider idle most of the time.
//
// A chain forgets where it started: from any z near the chain's fixed point for a pixel,
// sqrt(1 - dx^2 - dy^2), it meets the true chain bit for bit within a few dozen pixels, and from
// then on it is the true chain. So the frame is cut into segments that run as independent chains,
// many at once in vector lanes, each started from that guess some pixels ahead of its first pixel.
// A segment is only right if the z it entered with is exactly the z its predecessor left; the
// caller checks that and chains a segment again from the true z where it is not.
#pragma once

#include "demo.h"
#include "lanes.h"

constexpr int kPixels = kScreenWidth * kScreenHeight;

// Raster order runs from the bottom row of the picture: raster row 0 is screen row 239.
inline int row_y(int raster_row) { return kScreenHeight - 1 - raster_row; }


// Runs of kRunPixels pixels in a row, the unit in which the shading sorts out rays that certainly
// meet no sphere.
constexpr int kRunPixels = 16;
constexpr int kRowRuns = kScreenWidth / kRunPixels;

// The screen plane's coordinates for each column and row, their squares, and the range of x over
// each run of a row.
struct SCREEN_PLANE {
    double dx[kScreenWidth];
    double dy[kScreenHeight];
    double dx_squared[kScreenWidth];
    double dy_squared[kScreenHeight];
    double run_dx_lo[kRowRuns], run_dx_hi[kRowRuns];
};
const SCREEN_PLANE& screen_plane();

// Per pixel, in raster order: the length its direction was divided by, and the z it left.
struct DIRECTION_CHAIN {
    double length[kPixels];
    double dz[kPixels];
};

// normalize_ray's work on the camera ray, given dx^2 + dy^2 for the pixel: the length it divides
// by, and the new dz. The squares are added in normalize_ray's order, x, y, z.
template <class Real> inline Real chain_step(Real plane_squares, Real dz, Real* length) {
    *length = square_root(plane_squares + dz * dz);
    return dz / *length;
}

// The chain through pixels [first, end) of the raster, one after another, from the z entering
// `first`. Returns the z that the last of them left.
double chain_pixels(DIRECTION_CHAIN* chain, int first, int end, double dz);

// The frame's segments: kSegmentRows rows each. kSegmentsAtOnce of them, a batch, run interleaved
// in lanes, which keeps the divider busy.
constexpr int kSegmentRows = 3;
constexpr int kSegments = kScreenHeight / kSegmentRows;
constexpr int kSegmentsAtOnce = 4 * kLaneCount;
constexpr int kSegmentBatches = kSegments / kSegmentsAtOnce;
static_assert(kSegments % kSegmentsAtOnce == 0, "batches of whole segments");

inline int segment_first_pixel(int segment) { return segment * kSegmentRows * kScreenWidth; }

// Chains the segments of one batch, each from the guess `warm_up` pixels before its first pixel,
// except segment 0, which starts from `frame_dz`, the true z entering the frame. Stores every
// pixel of the batch, and each segment's z on entry in entry_dz[segment].
void chain_segment_batch(DIRECTION_CHAIN* chain, int batch, int warm_up, double frame_dz,
                         double* entry_dz);
