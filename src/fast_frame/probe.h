// Test hooks: ways into the fast frame for the tests and the benchmark, compiled apart from it
// (probe.cpp), so that a program that does not use them does not carry them. None is a setting of
// the demo.
#pragma once

#include "fast_frame.h"
#include "kernels.h"

// A renderer that draws with the given variant's kernels, which must run here (runs_here).
FAST_RENDERER* create_fast_renderer_for(int threads, const FAST_KERNELS& variant);

// How many threads share its frames.
int renderer_threads(const FAST_RENDERER* renderer);

// The variant whose code chained every batch of the last frame it drew; null if they differ.
const FAST_KERNELS* renderer_chained_by(const FAST_RENDERER* renderer);

// How many segments, over all frames drawn, entered with a z other than the one their
// predecessor left, and were chained again.
long renderer_handovers_missed(const FAST_RENDERER* renderer);

// From the next frame on, segment `segment` starts from a wrong guess that can never meet the
// true chain, so its hand-over misses every frame.
void force_handover_miss(FAST_RENDERER* renderer, int segment);

// Only the chain of ray directions through the current frame, one pixel after another, as the
// per-pixel path computes it, window by window as the renderer keeps its chained rows. Leaves the
// camera ray as drawing the frame would.
void run_direction_chain(FAST_RENDERER* renderer, DEMO_STATE* demo);
