// The demo's frame, computed fast and exactly: every pixel comes out as the per-pixel definition
// in demo.h gives it. The chain of ray directions runs as many speculative segments at once
// (direction_chain.h) and rows are shaded with rays in vector lanes, by kernels compiled for the
// widest vectors the processor has (kernels.h). Each thread (schedule/) chains batches of segments
// into their windows of rows and shades them; a thread with nothing left shades rows that the
// others have not reached. Then each segment's entry is compared bit for bit with the z its
// predecessor left; a segment that does not match is chained and shaded again from the true z.
// The windows keep the chain: a frame that enters with the z that the kept chain entered with, as
// every frame from the demo's third on does, has the same chain, and only shades.
#pragma once

#include <memory>

#include "demo.h"
#include "pixels.h"

namespace raydemo {

// The threads and buffers that draw frames.
struct FAST_RENDERER;
struct FAST_KERNELS;

// Up to `threads` threads share each frame's work, the caller's among them: as many as can be
// started, down to the caller's alone, and no more than a frame has batches of segments
// (schedule/renderer.cpp says why). The demo asks for as many as it has usable cores. Null only
// when not even the caller's buffers can be had. The renderer draws with the variant the demo
// draws with (chosen_variant), or with the one given, which must run here (runs_here).
FAST_RENDERER* create_fast_renderer(int threads);
FAST_RENDERER* create_fast_renderer_for(int threads, const FAST_KERNELS& variant);
void destroy_fast_renderer(FAST_RENDERER* renderer);

// A renderer owned: destroyed when its owner goes.
struct RENDERER_DELETER {
    void operator()(FAST_RENDERER* renderer) const { destroy_fast_renderer(renderer); }
};
using RENDERER = std::unique_ptr<FAST_RENDERER, RENDERER_DELETER>;

// Draws the current frame of `demo`, leaving its camera ray as the per-pixel path would.
void render_frame_fast(FAST_RENDERER* renderer, DEMO_STATE* demo, FRAME_TARGET target);

} // namespace raydemo
