// The threads that share a frame, and the renderer's face (fast_frame.h).
#include <algorithm>
#include <chrono>
#include <new>
#include <system_error>

#include "fast_frame.h"
#include "renderer.h"

namespace raydemo {

namespace {

// A frame's work: the segment batches, each chained into its window, unless the window keeps the
// chain that the frame enters, and then shaded, kChunkRows rows at a time, by the thread that
// took it, which finds the rows in its cache. Each thread starts on a block of batches of its
// own, the same every frame, so that the rows it chains and draws stay in its cache from frame to
// frame; then it takes the batches that others have not reached, from the far end, and last the
// chunks of rows that their threads have not reached yet.
constexpr int kChunkRows = 2;
constexpr int kChunks = kScreenHeight / kChunkRows;
static_assert(8 * kSegmentRows % kChunkRows == 0, "a batch is shaded in whole chunks");

// No more threads than batches. A frame that chains is bounded by its batches' chains, which only
// whole batches divide: a thread beyond the batches has none of its own and can only wait for the
// others to chain rows that it may then help to shade, while every thread adds to the work of
// starting and ending a frame. (A frame that draws from the kept chain could share its chunks
// among more.) Threads beyond the cores cost most, and more the more there are
// (docs/performance.md), so the demo asks for as many threads as it has usable cores.
int most_threads(const FAST_KERNELS& kernels) { return kSegments / kernels.segments_per_batch; }

// How long a thread that waits for others keeps looking before it sleeps: waking a sleeping
// thread takes tens of microseconds, a sizeable part of a frame. A helper looks for the next frame,
// through the rest of the one being drawn and that long after it, only where the last two frames
// came closer together than that, as when frames are drawn back to back; frames paced by a display
// find it asleep, at no cost. The spinning does not pause: a core that has waited in pause
// instructions may draw its next rows at half speed for a while after (docs/performance.md).
constexpr auto kSpinBeforeSleep = std::chrono::microseconds(100);
constexpr auto kLongestFrame = std::chrono::milliseconds(1);
using CLOCK = std::chrono::steady_clock;
using MS = std::chrono::duration<double, std::milli>;

// Looks, without a limit, for what another thread of the frame is sure to do soon: chain a batch
// that it holds. Gives the core away now and then, in case that thread needs it.
template <class Done> void wait_until(Done done) {
    for (int spin = 0; !done(); ++spin) {
        if (spin >= 4096) std::this_thread::yield();
    }
}

// Looks for `done` for up to `spin`, and reports whether it came.
template <class Done> bool spin_for(CLOCK::duration spin, Done done) {
    const CLOCK::time_point until = CLOCK::now() + spin;
    for (int look = 1;; ++look) {
        if (done()) return true;
        if (look % 64 == 0 && CLOCK::now() > until) return false;
    }
}

// Wakes the caller if it sleeps until the helpers are done with the frame; a helper calls it
// after each change that the caller waits for.
void tell_caller(FAST_RENDERER* r) {
    if (!r->caller_sleeps.load()) return;
    std::lock_guard<std::mutex> lock(r->end_mutex);
    r->frame_end.notify_one();
}

// Shades the chunks of a batch that no thread has taken yet; returns how many.
int shade_chunks(FAST_RENDERER* r, int batch) {
    int shaded = 0;
    for (int chunk; (chunk = r->batch[batch].next_chunk.fetch_add(1, std::memory_order_relaxed)) <
                    r->batch_chunks;
         ++shaded) {
        const int first = batch * r->batch_rows + chunk * kChunkRows;
        r->kernels->shade_rows(r->shading, *r->windows[batch], r->target, first,
                               first + kChunkRows);
    }
    return shaded;
}

// Thread `index` of `threads`: its k-th choice of the `batches`. Its own block comes first, then
// the others' batches, last ones first, where their threads will come last.
int batch_choice(int index, int threads, int batches, int k) {
    const int first = index * batches / threads;
    const int end = (index + 1) * batches / threads;
    if (k < end - first) return first + k;
    int from_the_end = batches - 1 - (k - (end - first));
    return from_the_end >= end ? from_the_end : from_the_end - (end - first);
}

// A thread's share of the frame: batches, each chained into its window, where this frame chains
// them, and shaded from it.
void work_on_frame(FAST_RENDERER* r, int index) {
    int shaded = 0;
    for (int k = 0; k < r->batches; ++k) {
        const int batch = batch_choice(index, r->active, r->batches, k);
        BATCH_STATE& state = r->batch[batch];
        if (state.taken.exchange(r->frame, std::memory_order_acq_rel) == r->frame) continue;
        if (r->chains) {
            CHAINED_ROWS* rows = r->windows[batch].get();
            r->kernels->chain_segment_batch(rows, batch, r->warm_up[batch], r->frame_dz, &r->ends);
            if (batch == r->batches - 1) r->last_length = rows->length[rows->at(kPixels - 1)];
            state.chained.store(r->frame, std::memory_order_release);
        }
        shaded += shade_chunks(r, batch);
    }
    // Every batch is taken, so no window changes any more in this frame: help with the chunks
    // that are left.
    for (int batch = 0; batch < r->batches; ++batch) {
        BATCH_STATE& state = r->batch[batch];
        if (state.next_chunk.load(std::memory_order_relaxed) >= r->batch_chunks) continue;
        wait_until([&] { return state.chained.load(std::memory_order_acquire) == r->frame; });
        shaded += shade_chunks(r, batch);
    }
    // Once, not for every chunk: a count that every thread adds to is a cache line that the cores
    // take from each other, and each addition waits for the rows' stores before it.
    r->chunks_done.fetch_add(shaded);
    if (index > 0) tell_caller(r);
}

// Waits for a frame other than `seen` to be offered to helper `index`; returns it, or -1 when the
// renderer is stopping. A helper says that it sleeps before it looks a last time, and the caller
// offers a frame before it looks whether the helper sleeps: so one of them sees the other.
long next_frame(FAST_RENDERER* r, int index, long seen) {
    HELPER& me = r->helper_slots[index - 1];
    auto offered = [&] { return r->stopping.load() || me.offered.load() != seen; };
    const bool close_together = r->gap_ns.load(std::memory_order_relaxed) <
                                std::chrono::nanoseconds(kSpinBeforeSleep).count();
    // Frames back to back: the next comes as soon as this one is done, and the others are still
    // drawing it. A frame takes a fraction of a millisecond; a caller that has lost its core is
    // not waited for awake beyond that.
    auto closed = [&] {
        return offered() || r->open_frame.load(std::memory_order_relaxed) != seen;
    };
    const bool awake =
        close_together && spin_for(kLongestFrame, closed) && spin_for(kSpinBeforeSleep, offered);
    if (!awake) {
        std::unique_lock<std::mutex> lock(me.mutex);
        me.sleeps.store(true);
        me.wake.wait(lock, offered);
        me.sleeps.store(false);
    }
    return r->stopping.load() ? -1 : me.offered.load();
}

// The caller's wait for the helpers: short, unless one of them has lost its core.
template <class Done> void wait_for_helpers(FAST_RENDERER* r, Done done) {
    if (spin_for(kSpinBeforeSleep, done)) return;
    std::unique_lock<std::mutex> lock(r->end_mutex);
    r->caller_sleeps.store(true);
    r->frame_end.wait(lock, done);
    r->caller_sleeps.store(false);
}

void helper_loop(FAST_RENDERER* r, int index) {
    for (long frame = 0; (frame = next_frame(r, index, frame)) >= 0;) {
        r->working.fetch_add(1);
        if (r->open_frame.load() == frame) work_on_frame(r, index);
        r->working.fetch_sub(1);
        tell_caller(r);
    }
}

// Offers the frame to the helpers that draw it, waking those that sleep.
void offer_frame(FAST_RENDERER* r) {
    for (int index = 1; index < r->active; ++index) {
        HELPER& helper = r->helper_slots[index - 1];
        helper.offered.store(r->frame);
        if (!helper.sleeps.load()) continue;
        std::lock_guard<std::mutex> lock(helper.mutex);
        helper.wake.notify_one();
    }
}

// Starts helpers until there are `threads` threads in all or one cannot be started, for want of
// memory for its stack or of the system's leave.
void start_helpers(FAST_RENDERER* r, int threads) {
    r->helper_slots.reset(new (std::nothrow) HELPER[threads - 1]);
    if (!r->helper_slots) return;
    try {
        r->helpers.reserve(threads - 1);
        while (r->threads < threads) {
            r->helpers.emplace_back(helper_loop, r, r->threads);
            ++r->threads;
        }
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
}

} // namespace

FAST_RENDERER* create_fast_renderer_for(int threads, const FAST_KERNELS& kernels) {
    FAST_RENDERER* r = new (std::nothrow) FAST_RENDERER;
    if (!r) return nullptr;
    r->kernels = &kernels;
    r->batches = kSegments / kernels.segments_per_batch;
    r->batch_rows = kernels.segments_per_batch * kSegmentRows;
    r->batch_chunks = r->batch_rows / kChunkRows;
    for (int batch = 0; batch < r->batches; ++batch) {
        r->windows[batch].reset(new (std::nothrow) CHAINED_ROWS);
        if (!r->windows[batch]) {
            delete r;
            return nullptr;
        }
    }
    r->strips.reset(new (std::nothrow) PATTERN_STRIPS());
    if (!r->strips) {
        delete r;
        return nullptr;
    }
    std::fill(std::begin(r->warm_up), std::end(r->warm_up), kFirstWarmUp);
    start_helpers(r, std::clamp(threads, 1, most_threads(kernels)));
    r->choice = thread_choice_for(r->threads);
    return r;
}

FAST_RENDERER* create_fast_renderer(int threads) {
    return create_fast_renderer_for(threads, chosen_variant());
}

void destroy_fast_renderer(FAST_RENDERER* r) {
    if (!r) return;
    r->stopping.store(true);
    for (size_t k = 0; k < r->helpers.size(); ++k) {
        std::lock_guard<std::mutex> lock(r->helper_slots[k].mutex);
        r->helper_slots[k].wake.notify_one();
    }
    for (std::thread& helper : r->helpers)
        helper.join();
    delete r;
}

void render_frame_fast(FAST_RENDERER* r, DEMO_STATE* demo, FRAME_TARGET target) {
    const CLOCK::time_point start = CLOCK::now();
    const CLOCK::duration gap = r->frame > 0 ? start - r->last_end : CLOCK::duration(0);
    r->gap_ns.store(std::chrono::nanoseconds(gap).count(), std::memory_order_relaxed);
    if (r->frame == 0 || !(r->strips->format == target.format))
        make_pattern_strips(target.format, r->strips.get());
    r->shading = make_frame_shading(*demo, target.format);
    r->shading.strips = r->strips.get();
    r->target = target;
    r->frame_dz = demo->camera_ray.dz;
    r->chains = r->frames_chained == 0 || !same_bits(r->frame_dz, r->kept_entry_dz);
    r->active = r->fixed_threads ? std::min(r->fixed_threads, r->threads)
                                 : threads_for_next_frame(&r->choice, MS(gap).count());
    ++r->frame;
    for (int batch = 0; batch < r->batches; ++batch) {
        r->batch[batch].next_chunk.store(0, std::memory_order_relaxed);
        if (!r->chains) r->batch[batch].chained.store(r->frame, std::memory_order_relaxed);
    }
    r->chunks_done.store(0, std::memory_order_relaxed);
    r->open_frame.store(r->frame);
    offer_frame(r);
    work_on_frame(r, 0);
    wait_for_helpers(r, [&] { return r->chunks_done.load() == kChunks; });
    r->open_frame.store(0);
    wait_for_helpers(r, [&] { return r->working.load() == 0; }); // as in helper_loop
    if (r->chains) {
        ++r->frames_chained;
        r->kept_exit_dz = check_handovers(r);
        r->kept_entry_dz = r->frame_dz;
    }
    finish_camera(demo, r->last_length, r->kept_exit_dz);
    r->last_end = CLOCK::now();
    // Frames that chain take longer whatever the count: only those that draw from the kept chain
    // are held against each other.
    if (!r->chains && !r->fixed_threads) frame_drawn(&r->choice, MS(r->last_end - start).count());
}

} // namespace raydemo
