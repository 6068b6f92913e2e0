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

namespace raydemo {

constexpr int kPixels = kScreenWidth * kScreenHeight;

// Raster order runs from the bottom row of the picture: raster row 0 is screen row 239.
inline int row_y(int raster_row) { return kScreenHeight - 1 - raster_row; }

// Runs of kRunPixels pixels in a row, the unit in which the shading sorts out rays that certainly
// meet no sphere. kRowRunSlots leaves room for whole vectors of runs, up to 8 lanes.
constexpr int kRunPixels = 16;
constexpr int kRowRuns = kScreenWidth / kRunPixels;
constexpr int kRowRunSlots = (kRowRuns + 7) / 8 * 8;

// The screen plane's coordinates for each column and row, their squares, and the range of x over
// each run of a row (NaN in the slots past the last run).
struct SCREEN_PLANE {
    double column[kScreenWidth]; // x, as a double
    double dx[kScreenWidth];
    double dy[kScreenHeight];
    double dx_squared[kScreenWidth];
    double dy_squared[kScreenHeight];
    double run_dx_lo[kRowRunSlots], run_dx_hi[kRowRunSlots];
};
// Made once, as the program starts.
extern const SCREEN_PLANE the_screen_plane;
inline const SCREEN_PLANE& screen_plane() { return the_screen_plane; }

// The frame's segments: kSegmentRows rows each. A batch of them runs interleaved in lanes, which
// keeps the divider busy, and is the unit of work of a thread: 8 or 16 segments, as each target's
// kernels take them (FAST_KERNELS::segments_per_batch).
constexpr int kSegmentRows = 3;
constexpr int kSegments = kScreenHeight / kSegmentRows;
constexpr int kMostSegmentsPerBatch = 16;
constexpr int kMostBatches = kSegments / 8;
constexpr int kMostBatchRows = kMostSegmentsPerBatch * kSegmentRows;
static_assert(kSegments % kMostSegmentsPerBatch == 0, "batches of whole segments");

inline int segment_first_pixel(int segment) { return segment * kSegmentRows * kScreenWidth; }

// What the shading needs to know of the directions of a row's runs: bounds on the unnormalised
// directions (px, py, z) of their camera rays, z being what each pixel's normalisation started
// from, the z its predecessor left: the least and the greatest z and the least squared length
// |(px, py, z)|^2. NaN for a run in which any of them is NaN, and in the slots past the last run.
struct RUN_BOUNDS {
    alignas(64) double z_lo[kRowRunSlots];
    alignas(64) double z_hi[kRowRunSlots];
    alignas(64) double length_squared_lo[kRowRunSlots];
    // The same over the whole row.
    double row_z_lo, row_z_hi, row_length_squared_lo;
};

// The chained directions of a window of a batch's raster rows from `first_row` on: per pixel,
// the length its direction was divided by and the z it left, and the bounds of each run of each
// row. Each batch has a window of its own, which keeps its rows from frame to frame.
struct CHAINED_ROWS {
    CHAINED_ROWS();
    int first_row = 0;
    alignas(64) double length[kMostBatchRows * kScreenWidth];
    alignas(64) double dz[kMostBatchRows * kScreenWidth];
    RUN_BOUNDS runs[kMostBatchRows];
    // Where a pixel of the raster lies in the window.
    int at(int pixel) const { return pixel - first_row * kScreenWidth; }
    // The bounds of a row's runs.
    const RUN_BOUNDS& run_bounds(int raster_row) const { return runs[raster_row - first_row]; }
    RUN_BOUNDS& run_bounds(int raster_row) { return runs[raster_row - first_row]; }
};

// The chain through pixels [first, end) of the raster, which must be whole rows in the window,
// one after another, from the z entering `first`. Returns the z that the last of them left.
double chain_pixels(CHAINED_ROWS* rows, int first, int end, double dz);

struct FAST_KERNELS;

// What the batches leave for checking the hand-overs: each segment's z on entry and on exit; and
// whose kernels chained each batch, which the tests look at.
struct SEGMENT_ENDS {
    double entry_dz[kSegments];
    double exit_dz[kSegments];
    const FAST_KERNELS* chained_by[kMostBatches];
};

} // namespace raydemo
