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
// among more; no machine with more cores than batches has measured that yet.) Threads beyond the
// cores cost most: on 2 cores of an AMD EPYC, while every frame chained, the demo's frame took
// 0.109 ms on 2 threads, 0.117 on 3, 0.137 on 8 and 0.193 on 16 (benchmark --threads, medians);
// the demo asks for as many threads as it has usable cores.
int most_threads(const FAST_KERNELS& kernels) { return kSegments / kernels.segments_per_batch; }

// How long a helper keeps looking for the next frame, once the last one is done, before it sleeps:
// waking a sleeping thread takes tens of microseconds, a sizeable part of a frame. While a frame is
// still being drawn, a helper with nothing left of it looks on without a limit: the next frame
// comes soon after. It spins as wait_until does, without pausing.
constexpr auto kSpinBeforeSleep = std::chrono::microseconds(100);

// Waits for another thread: spinning, since the wait is usually short, then giving the core away
// in case the other thread needs it. The spinning does not pause: on the AVX-512 machines measured,
// a core that had waited in pause instructions drew its next rows at half speed for some twenty
// microseconds, a fifth of a frame.
template <class Done> void wait_until(Done done) {
    for (int spin = 0; !done(); ++spin) {
        if (spin >= 4096) std::this_thread::yield();
    }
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
        const int batch = batch_choice(index, r->threads, r->batches, k);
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
    r->chunks_done.fetch_add(shaded, std::memory_order_release);
}

// Waits for a frame other than `seen`; returns it, or -1 when the renderer is stopping.
long next_frame(FAST_RENDERER* r, long seen) {
    std::chrono::steady_clock::time_point sleep_at;
    bool seen_closed = false;
    for (int spin = 0;; ++spin) {
        if (r->stopping.load(std::memory_order_acquire)) return -1;
        long published = r->published.load(std::memory_order_acquire);
        if (published != seen) return published;
        if (!seen_closed && r->open_frame.load(std::memory_order_relaxed) != seen) {
            seen_closed = true;
            sleep_at = std::chrono::steady_clock::now() + kSpinBeforeSleep;
        }
        if (seen_closed && spin % 64 == 0 && std::chrono::steady_clock::now() > sleep_at) break;
    }
    std::unique_lock<std::mutex> lock(r->mutex);
    r->wake.wait(lock, [&] { return r->stopping.load() || r->published.load() != seen; });
    return r->stopping.load() ? -1 : r->published.load();
}

void helper_loop(FAST_RENDERER* r, int index) {
    for (long frame = 0; (frame = next_frame(r, frame)) >= 0;) {
        r->working.fetch_add(1);
        if (r->open_frame.load() == frame) work_on_frame(r, index);
        r->working.fetch_sub(1, std::memory_order_release);
    }
}

// Starts helpers until there are `threads` threads in all or one cannot be started, for want of
// memory for its stack or of the system's leave.
void start_helpers(FAST_RENDERER* r, int threads) {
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
    return r;
}

FAST_RENDERER* create_fast_renderer(int threads) {
    return create_fast_renderer_for(threads, chosen_variant());
}

void destroy_fast_renderer(FAST_RENDERER* r) {
    if (!r) return;
    {
        std::lock_guard<std::mutex> lock(r->mutex);
        r->stopping.store(true);
    }
    r->wake.notify_all();
    for (std::thread& helper : r->helpers)
        helper.join();
    delete r;
}

void render_frame_fast(FAST_RENDERER* r, DEMO_STATE* demo, FRAME_TARGET target) {
    if (r->frame == 0 || !(r->strips->format == target.format))
        make_pattern_strips(target.format, r->strips.get());
    r->shading = make_frame_shading(*demo, target.format);
    r->shading.strips = r->strips.get();
    r->target = target;
    r->frame_dz = demo->camera_ray.dz;
    r->chains = r->frames_chained == 0 || !same_bits(r->frame_dz, r->kept_entry_dz);
    ++r->frame;
    for (int batch = 0; batch < r->batches; ++batch) {
        r->batch[batch].next_chunk.store(0, std::memory_order_relaxed);
        if (!r->chains) r->batch[batch].chained.store(r->frame, std::memory_order_relaxed);
    }
    r->chunks_done.store(0, std::memory_order_relaxed);
    r->open_frame.store(r->frame);
    if (!r->helpers.empty()) {
        {
            std::lock_guard<std::mutex> lock(r->mutex);
            r->published.store(r->frame, std::memory_order_release);
        }
        r->wake.notify_all();
    }
    work_on_frame(r, 0);
    wait_until([&] { return r->chunks_done.load(std::memory_order_acquire) == kChunks; });
    r->open_frame.store(0);
    wait_until([&] { return r->working.load() == 0; }); // with the store above, as in helper_loop
    if (r->chains) {
        ++r->frames_chained;
        r->kept_exit_dz = check_handovers(r);
        r->kept_entry_dz = r->frame_dz;
    }
    finish_camera(demo, r->last_length, r->kept_exit_dz);
}

} // namespace raydemo
