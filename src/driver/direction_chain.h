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

// normalize_ray's work on the camera ray, given dx^2 + dy^2 for the pixel: the length it divides
// by, and the new dz. The squares are added in normalize_ray's order, x, y, z.
template <class Real> inline Real chain_step(Real plane_squares, Real dz, Real* length) {
    *length = square_root(plane_squares + dz * dz);
    return dz / *length;
}

// The frame's segments: kSegmentRows rows each. kSegmentsAtOnce of them, a batch, run interleaved
// in lanes, which keeps the divider busy.
constexpr int kSegmentRows = 3;
constexpr int kSegments = kScreenHeight / kSegmentRows;
constexpr int kSegmentsAtOnce = 4 * kLaneCount;
constexpr int kSegmentBatches = kSegments / kSegmentsAtOnce;
constexpr int kBatchRows = kSegmentsAtOnce * kSegmentRows;
static_assert(kSegments % kSegmentsAtOnce == 0, "batches of whole segments");

inline int segment_first_pixel(int segment) { return segment * kSegmentRows * kScreenWidth; }

// The chained directions of a window of kBatchRows raster rows from `first_row` on: per pixel,
// the length its direction was divided by and the z it left. A thread reuses one window for every
// batch it chains, so that the window stays in its cache.
struct CHAINED_ROWS {
    int first_row = 0;
    double length[kBatchRows * kScreenWidth];
    double dz[kBatchRows * kScreenWidth];
    // Where a pixel of the raster lies in the window.
    int at(int pixel) const { return pixel - first_row * kScreenWidth; }
};

// The chain through pixels [first, end) of the raster, which must lie in the window, one after
// another, from the z entering `first`. Returns the z that the last of them left.
double chain_pixels(CHAINED_ROWS* rows, int first, int end, double dz);

// What a batch leaves for checking the hand-overs: each segment's z on entry and on exit.
struct SEGMENT_ENDS {
    double entry_dz[kSegments];
    double exit_dz[kSegments];
};

// Chains the segments of one batch into `rows`, each from the guess `warm_up` pixels before its
// first pixel, except segment 0, which starts from `frame_dz`, the true z entering the frame.
void chain_segment_batch(CHAINED_ROWS* rows, int batch, int warm_up, double frame_dz,
                         SEGMENT_ENDS* ends);
