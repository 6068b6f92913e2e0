// A batch of segments of the direction chain (direction_chain.h), kLaneCount segments to a vector.
#include "target.h"

#include <algorithm>
#include <cmath>

#include "kernels.h"
#include "raycast.h"

RAYDEMO_TARGET_BEGIN
namespace raydemo::RAYDEMO_TARGET {
#include "target_lanes.h"

#include "chain_batch.h"
#include "run_extent.h"

namespace {

// Vectors of segments that chain side by side: each step of one waits for its last, and the
// others fill the divider meanwhile. Three keep it busy where a vector's square root and
// division take about a third of their latency to issue, four leave room; more would only
// crowd the registers.
constexpr int kChains = std::min(4, kSegmentsPerBatch / kLaneCount);
constexpr int kGroupSegments = kChains * kLaneCount;
static_assert(kSegmentsPerBatch % kGroupSegments == 0, "batches of whole groups of vectors");

// Segments that chain together: lane l of chain c runs segment first + c * kLaneCount + l.
struct GROUP {
    int first_row[kChains][kLaneCount];
    LANES dz[kChains];
};

// dy^2 of each lane's row `offset` rows after its segment's first; rows before the picture, which
// only segment 0's unused warm-up reaches, read row 0.
void lane_dy_squared(const GROUP& group, int offset, LANES dy_squared[kChains]) {
    const SCREEN_PLANE& plane = screen_plane();
    for (int c = 0; c < kChains; ++c) {
        double rows[kLaneCount];
        for (int l = 0; l < kLaneCount; ++l)
            rows[l] = plane.dy_squared[row_y(std::max(0, group.first_row[c][l] + offset))];
        dy_squared[c] = load_lanes(rows);
    }
}

// Each lane's z, into `to` at the lane's segment.
void store_segment_dz(const GROUP& group, int first_segment, double* to) {
    for (int c = 0; c < kChains; ++c)
        store_lanes(to + first_segment + c * kLaneCount, group.dz[c]);
}

// The bounds that an extent gives each lane, NaN where a NaN came by.
struct LANE_BOUNDS {
    double lo[kLaneCount], hi[kLaneCount], squared_lo[kLaneCount];
};
LANE_BOUNDS lane_bounds(const RUN_EXTENT<LANES, LANE_MASK>& extent) {
    LANES lo, hi, squared_lo;
    extent.bounds(broadcast(NAN), &lo, &hi, &squared_lo);
    LANE_BOUNDS bounds;
    store_lanes(bounds.lo, lo);
    store_lanes(bounds.hi, hi);
    store_lanes(bounds.squared_lo, squared_lo);
    return bounds;
}

// Starts the group of segments from `first_segment` on: each lane's chain from the guess
// `warm_up` pixels before its segment's first pixel, the chain's fixed point there, carried to the
// segment's first pixel; segment 0 from `frame_dz`.
void warm_up_group(GROUP* group, int first_segment, int warm_up, double frame_dz) {
    const SCREEN_PLANE& plane = screen_plane();
    // Every segment starts at the beginning of a row, so all lanes are at the same column.
    const int lead_rows = (warm_up + kScreenWidth - 1) / kScreenWidth;
    const int first_x = lead_rows * kScreenWidth - warm_up;
    LANES dy_squared[kChains];
    for (int c = 0; c < kChains; ++c)
        for (int l = 0; l < kLaneCount; ++l)
            group->first_row[c][l] = (first_segment + c * kLaneCount + l) * kSegmentRows;
    lane_dy_squared(*group, -lead_rows, dy_squared);
    for (int c = 0; c < kChains; ++c)
        group->dz[c] = square_root(1 - (plane.dx_squared[first_x] + dy_squared[c]));

    for (int offset = -lead_rows; offset < 0; ++offset) {
        lane_dy_squared(*group, offset, dy_squared);
        for (int x = offset == -lead_rows ? first_x : 0; x < kScreenWidth; ++x) {
            for (int c = 0; c < kChains; ++c)
                normalize_z(plane.dx_squared[x] + dy_squared[c], &group->dz[c]);
        }
    }

    if (first_segment == 0) {
        double dz[kLaneCount];
        store_lanes(dz, group->dz[0]);
        dz[0] = frame_dz;
        group->dz[0] = load_lanes(dz);
    }
}

// Chains row `offset` of every segment of the group into its window, with the bounds of each of
// its runs and of the whole row.
void chain_group_row(CHAINED_ROWS* rows, GROUP* group, int offset) {
    const SCREEN_PLANE& plane = screen_plane();
    const LANES infinity = broadcast(INFINITY), minus_infinity = broadcast(-INFINITY);
    LANES dy_squared[kChains];
    lane_dy_squared(*group, offset, dy_squared);
    int row_start[kChains][kLaneCount];
    RUN_BOUNDS* run_bounds[kChains][kLaneCount];
    for (int c = 0; c < kChains; ++c)
        for (int l = 0; l < kLaneCount; ++l) {
            const int row = group->first_row[c][l] + offset;
            row_start[c][l] = rows->at(row * kScreenWidth);
            run_bounds[c][l] = &rows->run_bounds(row);
        }
    RUN_EXTENT<LANES, LANE_MASK> whole_row[kChains];
    for (int c = 0; c < kChains; ++c)
        whole_row[c] = {infinity, minus_infinity, infinity, infinity == infinity};
    for (int run = 0; run < kRowRuns; ++run) {
        RUN_EXTENT<LANES, LANE_MASK> extent[kChains];
        for (int c = 0; c < kChains; ++c)
            extent[c] = {infinity, minus_infinity, infinity, infinity == infinity};
        for (int x = run * kRunPixels; x < (run + 1) * kRunPixels; ++x) {
            for (int c = 0; c < kChains; ++c) {
                const LANES entered = group->dz[c];
                LANES length = normalize_z(plane.dx_squared[x] + dy_squared[c], &group->dz[c]);
                extent[c].extend(entered, length);
                double lengths[kLaneCount], dz[kLaneCount];
                store_lanes(lengths, length);
                store_lanes(dz, group->dz[c]);
                for (int l = 0; l < kLaneCount; ++l) {
                    rows->length[row_start[c][l] + x] = lengths[l];
                    rows->dz[row_start[c][l] + x] = dz[l];
                }
            }
        }
        for (int c = 0; c < kChains; ++c) {
            whole_row[c].merge(extent[c]);
            const LANE_BOUNDS bounds = lane_bounds(extent[c]);
            for (int l = 0; l < kLaneCount; ++l) {
                run_bounds[c][l]->z_lo[run] = bounds.lo[l];
                run_bounds[c][l]->z_hi[run] = bounds.hi[l];
                run_bounds[c][l]->length_squared_lo[run] = bounds.squared_lo[l];
            }
        }
    }
    for (int c = 0; c < kChains; ++c) {
        const LANE_BOUNDS bounds = lane_bounds(whole_row[c]);
        for (int l = 0; l < kLaneCount; ++l) {
            run_bounds[c][l]->row_z_lo = bounds.lo[l];
            run_bounds[c][l]->row_z_hi = bounds.hi[l];
            run_bounds[c][l]->row_length_squared_lo = bounds.squared_lo[l];
        }
    }
}

// Chains the group of segments from `first_segment` on into the rows of its window, each from the
// guess `warm_up` pixels before its first pixel, segment 0 from `frame_dz`, with the bounds of
// every run.
void chain_group(CHAINED_ROWS* rows, int first_segment, int warm_up, double frame_dz,
                 SEGMENT_ENDS* ends) {
    GROUP group;
    warm_up_group(&group, first_segment, warm_up, frame_dz);
    store_segment_dz(group, first_segment, ends->entry_dz);
    for (int offset = 0; offset < kSegmentRows; ++offset)
        chain_group_row(rows, &group, offset);
    store_segment_dz(group, first_segment, ends->exit_dz);
}

} // namespace

void chain_segment_batch(CHAINED_ROWS* rows, int batch, int warm_up, double frame_dz,
                         SEGMENT_ENDS* ends) {
    rows->first_row = batch * kSegmentsPerBatch * kSegmentRows;
    for (int first = batch * kSegmentsPerBatch; first < (batch + 1) * kSegmentsPerBatch;
         first += kGroupSegments)
        chain_group(rows, first, warm_up, frame_dz, ends);
    ends->chained_by[batch] = &kernels;
}

} // namespace raydemo::RAYDEMO_TARGET
RAYDEMO_TARGET_END
