// Looks inside the fast frame path, for the tests and the benchmark.
#pragma once

#include "fast_frame.h"

// How many segments, over all frames drawn, entered with a z other than the one their
// predecessor left, and were chained again.
long renderer_handovers_missed(const FAST_RENDERER* renderer);

// From the next frame on, segment `segment` starts from a wrong guess that can never meet the
// true chain, so its hand-over misses every frame.
void force_handover_miss(FAST_RENDERER* renderer, int segment);

// Only the chain of ray directions through the current frame, one pixel after another, as the
// per-pixel path computes it. Leaves the camera ray as drawing the frame would.
void run_direction_chain(FAST_RENDERER* renderer, DEMO_STATE* demo);
