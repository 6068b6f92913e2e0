/*
 * Chains camera-ray directions, either pixel by pixel or a batch of segments at once in vector
 * lanes. Both routes read the shared screen-plane tables and step through chain_step, so from
 * equal z they store equal lengths and z in the window. A batch guesses its starting z, warms up
 * without storing, then chains and stores its own rows, leaving each segment's entry and exit z
 * for the caller to compare.
 */
#include "direction_chain.h"

#include <algorithm>

namespace {

SCREEN_PLANE make_screen_plane() {
    SCREEN_PLANE plane;
    for (int x = 0; x < kScreenWidth; ++x) {
        plane.dx[x] = screen_plane_x(x);
        plane.dx_squared[x] = plane.dx[x] * plane.dx[x];
    }
    for (int y = 0; y < kScreenHeight; ++y) {
        plane.dy[y] = screen_plane_y(y);
        plane.dy_squared[y] = plane.dy[y] * plane.dy[y];
    }
    for (int run = 0; run < kRowRuns; ++run) {
        // Run 1 covers columns 16 to 31. Its end columns bound the run only while screen_plane_x
        // rises with x.
        plane.run_dx_lo[run] = plane.dx[run * kRunPixels];
        plane.run_dx_hi[run] = plane.dx[(run + 1) * kRunPixels - 1];
    }
    return plane;
}

constexpr int kVectors = kSegmentsAtOnce / kLaneCount;

// The segments of a batch, kLaneCount to a vector: lane l of vector v runs segment
// first + v * kLaneCount + l.
struct BATCH {
    int first_row[kVectors][kLaneCount];
    Lanes dz[kVectors];
};

// dy^2 of each lane's row `offset` rows after its segment's first; rows before the picture, which
// only segment 0's unused warm-up reaches, read row 0.
void lane_dy_squared(const BATCH& batch, int offset, Lanes dy_squared[kVectors]) {
    const SCREEN_PLANE& plane = screen_plane();
    for (int v = 0; v < kVectors; ++v)
        for (int l = 0; l < kLaneCount; ++l)
            dy_squared[v].values[l] =
                plane.dy_squared[row_y(std::max(0, batch.first_row[v][l] + offset))];
}

} // namespace

const SCREEN_PLANE& screen_plane() {
    // Built on the first call; C++ makes threads that arrive meanwhile wait until the tables are
    // complete.
    static const SCREEN_PLANE plane = make_screen_plane();
    return plane;
}

// The caller sets rows->first_row beforehand. Pixel 320 is column 0 of raster row 1, so it reads
// dy^2 of screen row 238.
double chain_pixels(CHAINED_ROWS* rows, int first, int end, double dz) {
    const SCREEN_PLANE& plane = screen_plane();
    for (int p = first; p < end; ++p) {
        double squares =
            plane.dx_squared[p % kScreenWidth] + plane.dy_squared[row_y(p / kScreenWidth)];
        dz = rows->dz[rows->at(p)] = chain_step(squares, dz, &rows->length[rows->at(p)]);
    }
    return dz;
}

// Fills only this batch's entries of `ends`, so threads chaining different batches into different
// windows do not collide. A warm_up longer than a segment would carry segment 1 before raster row
// 0.
void chain_segment_batch(CHAINED_ROWS* rows, int batch_index, int warm_up, double frame_dz,
                         SEGMENT_ENDS* ends) {
    const SCREEN_PLANE& plane = screen_plane();
    const int first_segment = batch_index * kSegmentsAtOnce;
    // Every segment starts at the beginning of a row, so all lanes are at the same column.
    const int lead_rows = (warm_up + kScreenWidth - 1) / kScreenWidth;
    // With warm_up 64, lead_rows is 1 and first_x 256: the warm-up covers columns 256 to 319 of
    // the row before.
    const int first_x = lead_rows * kScreenWidth - warm_up;

    rows->first_row = batch_index * kBatchRows;
    BATCH batch;
    Lanes dy_squared[kVectors];
    for (int v = 0; v < kVectors; ++v)
        for (int l = 0; l < kLaneCount; ++l)
            batch.first_row[v][l] = (first_segment + v * kLaneCount + l) * kSegmentRows;
    lane_dy_squared(batch, -lead_rows, dy_squared);
    for (int v = 0; v < kVectors; ++v)
        batch.dz[v] = square_root(1 - (plane.dx_squared[first_x] + dy_squared[v]));

    for (int offset = -lead_rows; offset < 0; ++offset) {
        lane_dy_squared(batch, offset, dy_squared);
        for (int x = offset == -lead_rows ? first_x : 0; x < kScreenWidth; ++x) {
            for (int v = 0; v < kVectors; ++v) {
                Lanes length;
                batch.dz[v] = chain_step(plane.dx_squared[x] + dy_squared[v], batch.dz[v], &length);
            }
        }
    }

    // Segment 0 has no pixels before it, so its warm-up result is dropped. This must precede
    // recording entry_dz, or its entry would fail the caller's comparison.
    if (first_segment == 0) batch.dz[0].values[0] = frame_dz;
    for (int v = 0; v < kVectors; ++v)
        for (int l = 0; l < kLaneCount; ++l)
            ends->entry_dz[first_segment + v * kLaneCount + l] = batch.dz[v][l];

    for (int offset = 0; offset < kSegmentRows; ++offset) {
        // Both dy^2 and the window offsets are fixed along a row, so they are gathered once per
        // row.
        lane_dy_squared(batch, offset, dy_squared);
        int row_start[kVectors][kLaneCount];
        for (int v = 0; v < kVectors; ++v)
            for (int l = 0; l < kLaneCount; ++l)
                row_start[v][l] = rows->at((batch.first_row[v][l] + offset) * kScreenWidth);
        for (int x = 0; x < kScreenWidth; ++x) {
            for (int v = 0; v < kVectors; ++v) {
                Lanes length;
                batch.dz[v] = chain_step(plane.dx_squared[x] + dy_squared[v], batch.dz[v], &length);
                for (int l = 0; l < kLaneCount; ++l) {
                    rows->length[row_start[v][l] + x] = length[l];
                    rows->dz[row_start[v][l] + x] = batch.dz[v][l];
                }
            }
        }
    }
    for (int v = 0; v < kVectors; ++v)
        for (int l = 0; l < kLaneCount; ++l)
            ends->exit_dz[first_segment + v * kLaneCount + l] = batch.dz[v][l];
}
