// A batch of segments of the direction chain (direction_chain.h), kLaneCount segments to a vector.
#include "target.h"

#include <algorithm>

#include "kernels.h"
#include "raycast.h"

FAST_TARGET_BEGIN
namespace FAST_TARGET {
#include "target_lanes.h"

#include "target_kernels.h"

namespace {

// Vectors of segments that chain side by side: each step of one waits for its last, and the
// others fill the divider meanwhile.
constexpr int kChains = kSegmentsPerBatch / kLaneCount;
static_assert(kSegmentsPerBatch % kLaneCount == 0, "batches of whole vectors");

// The segments of a batch: lane l of chain c runs segment first + c * kLaneCount + l.
struct BATCH {
    int first_row[kChains][kLaneCount];
    LANES dz[kChains];
};

// dy^2 of each lane's row `offset` rows after its segment's first; rows before the picture, which
// only segment 0's unused warm-up reaches, read row 0.
void lane_dy_squared(const BATCH& batch, int offset, LANES dy_squared[kChains]) {
    const SCREEN_PLANE& plane = screen_plane();
    for (int c = 0; c < kChains; ++c) {
        double rows[kLaneCount];
        for (int l = 0; l < kLaneCount; ++l)
            rows[l] = plane.dy_squared[row_y(std::max(0, batch.first_row[c][l] + offset))];
        dy_squared[c] = load_lanes(rows);
    }
}

// Each lane's z, into `to` at the lane's segment.
void store_segment_dz(const BATCH& batch, int first_segment, double* to) {
    for (int c = 0; c < kChains; ++c)
        store_lanes(to + first_segment + c * kLaneCount, batch.dz[c]);
}

} // namespace

void chain_segment_batch(CHAINED_ROWS* rows, int batch_index, int warm_up, double frame_dz,
                         SEGMENT_ENDS* ends) {
    const SCREEN_PLANE& plane = screen_plane();
    const int first_segment = batch_index * kSegmentsPerBatch;
    // Every segment starts at the beginning of a row, so all lanes are at the same column.
    const int lead_rows = (warm_up + kScreenWidth - 1) / kScreenWidth;
    const int first_x = lead_rows * kScreenWidth - warm_up;

    rows->first_row = batch_index * kBatchRows;
    BATCH batch;
    LANES dy_squared[kChains];
    for (int c = 0; c < kChains; ++c)
        for (int l = 0; l < kLaneCount; ++l)
            batch.first_row[c][l] = (first_segment + c * kLaneCount + l) * kSegmentRows;
    // The guess: the chain's fixed point for the first pixel of the warm-up.
    lane_dy_squared(batch, -lead_rows, dy_squared);
    for (int c = 0; c < kChains; ++c)
        batch.dz[c] = square_root(1 - (plane.dx_squared[first_x] + dy_squared[c]));

    for (int offset = -lead_rows; offset < 0; ++offset) {
        lane_dy_squared(batch, offset, dy_squared);
        for (int x = offset == -lead_rows ? first_x : 0; x < kScreenWidth; ++x) {
            for (int c = 0; c < kChains; ++c)
                normalize_z(plane.dx_squared[x] + dy_squared[c], &batch.dz[c]);
        }
    }

    if (first_segment == 0) {
        double dz[kLaneCount];
        store_lanes(dz, batch.dz[0]);
        dz[0] = frame_dz;
        batch.dz[0] = load_lanes(dz);
    }
    store_segment_dz(batch, first_segment, ends->entry_dz);

    for (int offset = 0; offset < kSegmentRows; ++offset) {
        lane_dy_squared(batch, offset, dy_squared);
        int row_start[kChains][kLaneCount];
        for (int c = 0; c < kChains; ++c)
            for (int l = 0; l < kLaneCount; ++l)
                row_start[c][l] = rows->at((batch.first_row[c][l] + offset) * kScreenWidth);
        for (int x = 0; x < kScreenWidth; ++x) {
            for (int c = 0; c < kChains; ++c) {
                LANES length = normalize_z(plane.dx_squared[x] + dy_squared[c], &batch.dz[c]);
                double lengths[kLaneCount], dz[kLaneCount];
                store_lanes(lengths, length);
                store_lanes(dz, batch.dz[c]);
                for (int l = 0; l < kLaneCount; ++l) {
                    rows->length[row_start[c][l] + x] = lengths[l];
                    rows->dz[row_start[c][l] + x] = dz[l];
                }
            }
        }
    }
    store_segment_dz(batch, first_segment, ends->exit_dz);
    ends->chained_by = &kernels;
}

} // namespace FAST_TARGET
FAST_TARGET_END
