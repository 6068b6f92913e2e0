/*
 * Reads a renderer's counters, forces chosen segments to miss their hand-over through the
 * after_chaining hook, and runs the bare chain through the renderer's own rows, overwriting what
 * they held.
 */
#include "probe.h"

#include "renderer.h"

namespace {

// The hook behind force_handover_miss: makes the forced segments of a batch wrong, from z = 0,
// where the chain stays 0, never the true z.
void spoil_forced_segments(FAST_RENDERER* r, CHAINED_ROWS* rows, int batch) {
    const int segments = r->kernels->segments_per_batch;
    for (int k = batch * segments; k < (batch + 1) * segments; ++k) {
        if (!r->forced_miss[k]) continue;
        // Entry and exit are rewritten together, so that both describe the chain from 0 that now
        // fills the segment's rows.
        r->ends.entry_dz[k] = 0;
        r->ends.exit_dz[k] =
            chain_pixels(rows, segment_first_pixel(k), segment_first_pixel(k + 1), 0);
    }
}

} // namespace

int renderer_threads(const FAST_RENDERER* r) { return r->threads; }

const FAST_KERNELS* renderer_chained_by(const FAST_RENDERER* r) {
    const FAST_KERNELS* first = r->ends.chained_by[0];
    for (int batch = 1; batch < r->batches; ++batch)
        if (r->ends.chained_by[batch] != first) return nullptr;
    return first;
}

long renderer_handovers_missed(const FAST_RENDERER* r) { return r->handovers_missed; }

void force_handover_miss(FAST_RENDERER* r, int segment) {
    // Flags add up over calls; nothing here clears one.
    r->forced_miss[segment] = true;
    r->after_chaining = spoil_forced_segments;
}

void run_direction_chain(FAST_RENDERER* r, DEMO_STATE* demo) {
    double dz = demo->camera_ray.dz;
    // kScreenHeight must be a multiple of kMostBatchRows, or the last window would run past the
    // screen. That window holds the last pixel, whose length is read below.
    for (int first_row = 0; first_row < kScreenHeight; first_row += kMostBatchRows) {
        r->rows.first_row = first_row;
        dz = chain_pixels(&r->rows, first_row * kScreenWidth,
                          (first_row + kMostBatchRows) * kScreenWidth, dz);
    }
    finish_camera(demo, r->rows.length[r->rows.at(kPixels - 1)], dz);
}
