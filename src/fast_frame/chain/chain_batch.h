// The chain's kernel: a batch of segments in vector lanes. Included inside the target's namespace
// after target_lanes.h.
#pragma once

// The segments of a batch: enough vectors of them to chain side by side that the divider stays
// busy (chain_batch.cpp), and no more, since the fewer segments a batch has the more batches a
// frame has for its threads to share out evenly.
constexpr int kSegmentsPerBatch =
    4 * kLaneCount < kMostSegmentsPerBatch ? 8 : kMostSegmentsPerBatch;
static_assert(kSegments % kSegmentsPerBatch == 0, "batches of whole segments");

// This target's table of kernels (shade_rows.cpp), which records that it chained a batch.
extern const FAST_KERNELS kernels;

// FAST_KERNELS::chain_segment_batch.
void chain_segment_batch(CHAINED_ROWS* rows, int batch, int warm_up, double frame_dz,
                         SEGMENT_ENDS* ends);
