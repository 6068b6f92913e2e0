// Test hooks: ways into the renderer for the tests and the benchmark, in a library of their own
// (fast_frame_probe), which the demo does not link. None is a setting of the demo, and none has a
// place in the renderer: a hook that changes what the renderer does comes in as a table of
// kernels of its own.
#pragma once

#include <vector>

#include "fast_frame.h"
#include "kernels.h"

namespace raydemo {

// How many threads it started, and how many drew its last frame.
int renderer_threads(const FAST_RENDERER* renderer);
int renderer_active_threads(const FAST_RENDERER* renderer);

// Draws every frame from now on with `threads` of its threads, or all it started where that is
// fewer, in place of the count it would choose; 0 gives the choice back to it.
void set_renderer_threads(FAST_RENDERER* renderer, int threads);

// The variant whose code chained every batch of the last frame it drew; null if they differ.
const FAST_KERNELS* renderer_chained_by(const FAST_RENDERER* renderer);

// How many segments, over all frames drawn, entered with a z other than the one their
// predecessor left, and were chained again.
long renderer_handovers_missed(const FAST_RENDERER* renderer);

// How many of the frames it drew chained their rays' directions, rather than drawing from the
// chain it kept.
long renderer_frames_chained(const FAST_RENDERER* renderer);

// A segment whose chain, every frame, enters with a z other than the one its predecessor leaves:
// that z moved by `ulps` units in the last place, or, for 0 ulps, z = 0, where the chain stays
// 0 and never meets the true one.
struct SPOILED_ENTRY {
    int segment;
    int ulps;
};

// A renderer that draws with the variant's kernels but chains the segments given from their
// spoiled entries, as if their guesses had failed; it must catch each one and chain it again.
// The spoiled segments are shared by every such renderer: the last call's hold for all.
FAST_RENDERER* create_spoiling_renderer(int threads, const FAST_KERNELS& variant,
                                        const std::vector<SPOILED_ENTRY>& spoiled);

// A renderer whose helpers are slow, as if the system took their cores away: each sleeps a few
// milliseconds before every rows it shades, while the caller, at its first rows of a frame, waits
// until a helper has started some. So the caller takes the rest of the helpers' work and waits for
// the rows they hold at the frame's end, on any machine and at any count of threads above one.
FAST_RENDERER* create_delaying_renderer(int threads, const FAST_KERNELS& variant);

// A renderer that draws every frame with all of `threads` of its threads: each thread, at the
// first rows it shades in a frame, waits until every one of them has come to theirs, for up to
// ten seconds. So a thread that is never woken for a frame shows as missing from it, on a machine
// of any load, and without a clock.
FAST_RENDERER* create_gathering_renderer(int threads, const FAST_KERNELS& variant);

// How many threads a gathering renderer has shaded rows on since the last call.
int threads_that_shaded();

// Only the chain of ray directions through the current frame, one pixel after another, as the
// per-pixel path computes it, into windows of chained rows as the renderer's. Leaves the camera
// ray as drawing the frame would.
void run_direction_chain(DEMO_STATE* demo);

} // namespace raydemo
