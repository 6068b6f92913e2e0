#include "fast_frame.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "direction_chain.h"
#include "fast_frame_probe.h"

namespace {

// A frame's work: the segment batches, each chained and then shaded, kChunkRows rows at a time,
// by the thread that chained it, which finds the rows in its cache. Each thread starts on a block
// of batches of its own, the same every frame, so that the rows it draws stay in its cache from
// frame to frame; then it takes the batches that others have not reached, from the far end, and
// last the chunks of rows that their threads have not reached yet.
constexpr int kChunkRows = 2;
constexpr int kBatchChunks = kBatchRows / kChunkRows;
constexpr int kChunks = kScreenHeight / kChunkRows;
static_assert(kBatchRows % kChunkRows == 0, "a batch is shaded in whole chunks");
// More threads would find little to take.
constexpr int kMostThreads = 16;

// How far ahead of its first pixel a segment's chain starts. Segments start at the left edge of a
// row, so the warm-up runs over the right edge of the row before, where the chain forgets its
// start slowest: in the demo's frames 64 pixels were enough for every segment, 48 not for 18 of
// the 80. A batch whose segment missed starts twice as far ahead from the next frame on.
constexpr int kFirstWarmUp = 64;
constexpr int kLongestWarmUp = kSegmentRows * kScreenWidth;

// How long a helper keeps looking for the next frame before it sleeps: waking a sleeping thread
// takes tens of microseconds, a sizeable part of a frame.
constexpr auto kSpinBeforeSleep = std::chrono::microseconds(100);

// A moment's pause in a loop that waits for another thread.
void pause_briefly() {
#if defined(__SSE2__)
    _mm_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Waits for another thread: spinning, since the wait is usually short, then giving the core away
// in case the other thread needs it.
template <class Done> void wait_until(Done done) {
    for (int spin = 0; !done(); ++spin) {
        if (spin < 4096) {
            pause_briefly();
        } else {
            std::this_thread::yield();
        }
    }
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

struct FAST_RENDERER {
    // The caller's window of chained rows; each helper has its own.
    CHAINED_ROWS rows;
    SEGMENT_ENDS ends;
    double last_length = 0; // of the frame's last pixel
    int warm_up[kSegmentBatches];
    bool forced_miss[kSegments] = {};
    long handovers_missed = 0;

    // The frame being drawn, shared with the helpers, which read it only while they work on it.
    FRAME_SHADING shading;
    FRAME_TARGET target;
    double frame_dz = 0;
    long frame = 0;
    const CHAINED_ROWS* batch_rows[kSegmentBatches]; // where each batch was chained
    // The counters that the threads take work with, each on a cache line of its own, so that
    // taking work does not evict what the other threads read.
    alignas(64) std::atomic<int> chunks_done{0};
    alignas(64) std::atomic<long> batch_taken[kSegmentBatches]; // the frame each was taken in
    alignas(64) std::atomic<long> batch_chained[kSegmentBatches]; // the frame each was chained for
    alignas(64) std::atomic<int> next_chunk[kSegmentBatches];

    int threads = 1; // the caller's and the helpers'
    std::vector<std::thread> helpers;
    std::mutex mutex;
    std::condition_variable wake;
    std::atomic<long> published{0}; // the latest frame offered to the helpers
    // A helper joins a frame only while it is open, and counts itself as working while it is in
    // it: once the frame is closed and no helper works, none can touch it any more.
    alignas(64) std::atomic<long> open_frame{0};
    std::atomic<int> working{0};
    std::atomic<bool> stopping{false};
};

namespace {

// Makes the forced segments of a batch wrong: from z = 0 the chain stays 0, never the true z.
void spoil_forced_segments(FAST_RENDERER* r, CHAINED_ROWS* rows, int batch) {
    for (int k = batch * kSegmentsAtOnce; k < (batch + 1) * kSegmentsAtOnce; ++k) {
        if (!r->forced_miss[k]) continue;
        r->ends.entry_dz[k] = 0;
        r->ends.exit_dz[k] =
            chain_pixels(rows, segment_first_pixel(k), segment_first_pixel(k + 1), 0);
    }
}

void shade_chunks(FAST_RENDERER* r, int batch) {
    for (int chunk;
         (chunk = r->next_chunk[batch].fetch_add(1, std::memory_order_acq_rel)) < kBatchChunks;) {
        const int first = batch * kBatchRows + chunk * kChunkRows;
        shade_rows(r->shading, *r->batch_rows[batch], r->target, first, first + kChunkRows);
        r->chunks_done.fetch_add(1, std::memory_order_acq_rel);
    }
}

// Thread `index` of `threads`: its k-th choice of batch. Its own block comes first, then the
// others' batches, last ones first, where their threads will come last.
int batch_choice(int index, int threads, int k) {
    const int first = index * kSegmentBatches / threads;
    const int end = (index + 1) * kSegmentBatches / threads;
    if (k < end - first) return first + k;
    int from_the_end = kSegmentBatches - 1 - (k - (end - first));
    return from_the_end >= end ? from_the_end : from_the_end - (end - first);
}

// A thread's share of the frame: batches chained into its own window of rows and shaded from it.
void work_on_frame(FAST_RENDERER* r, CHAINED_ROWS* rows, int index) {
    for (int k = 0; k < kSegmentBatches; ++k) {
        const int batch = batch_choice(index, r->threads, k);
        if (r->batch_taken[batch].exchange(r->frame, std::memory_order_acq_rel) == r->frame)
            continue;
        chain_segment_batch(rows, batch, r->warm_up[batch], r->frame_dz, &r->ends);
        spoil_forced_segments(r, rows, batch);
        if (batch == kSegmentBatches - 1) r->last_length = rows->length[rows->at(kPixels - 1)];
        r->batch_rows[batch] = rows;
        r->batch_chained[batch].store(r->frame, std::memory_order_release);
        shade_chunks(r, batch);
    }
    // Every batch is taken, so no window changes any more in this frame: help with the chunks
    // that are left.
    for (int batch = 0; batch < kSegmentBatches; ++batch) {
        if (r->next_chunk[batch].load(std::memory_order_relaxed) >= kBatchChunks) continue;
        wait_until(
            [&] { return r->batch_chained[batch].load(std::memory_order_acquire) == r->frame; });
        shade_chunks(r, batch);
    }
}

// Waits for a frame other than `seen`; returns it, or -1 when the renderer is stopping.
long next_frame(FAST_RENDERER* r, long seen) {
    auto sleep_at = std::chrono::steady_clock::now() + kSpinBeforeSleep;
    for (int spin = 0;; ++spin) {
        if (r->stopping.load(std::memory_order_acquire)) return -1;
        long published = r->published.load(std::memory_order_acquire);
        if (published != seen) return published;
        if (spin % 64 == 0 && std::chrono::steady_clock::now() > sleep_at) break;
        pause_briefly();
    }
    std::unique_lock<std::mutex> lock(r->mutex);
    r->wake.wait(lock, [&] { return r->stopping.load() || r->published.load() != seen; });
    return r->stopping.load() ? -1 : r->published.load();
}

void helper_loop(FAST_RENDERER* r, int index) {
    auto rows = std::make_unique<CHAINED_ROWS>();
    for (long frame = 0; (frame = next_frame(r, frame)) >= 0;) {
        r->working.fetch_add(1);
        if (r->open_frame.load() == frame) work_on_frame(r, rows.get(), index);
        r->working.fetch_sub(1, std::memory_order_release);
    }
}

// Compares, in raster order, each segment's entry with the z its predecessor left, and chains and
// shades again from that z every segment that does not match it bit for bit: from the same z on,
// the chain and everything drawn from it are the same. Returns the z the frame's last pixel left.
double check_handovers(FAST_RENDERER* r) {
    bool missed[kSegmentBatches] = {};
    double dz = r->frame_dz;
    for (int k = 0; k < kSegments; ++k) {
        if (!same_bits(r->ends.entry_dz[k], dz)) {
            ++r->handovers_missed;
            missed[k / kSegmentsAtOnce] = true;
            const int first = segment_first_pixel(k), end = segment_first_pixel(k + 1);
            r->rows.first_row = k * kSegmentRows;
            r->ends.exit_dz[k] = chain_pixels(&r->rows, first, end, dz);
            if (k == kSegments - 1) r->last_length = r->rows.length[r->rows.at(end - 1)];
            shade_rows(r->shading, r->rows, r->target, k * kSegmentRows, (k + 1) * kSegmentRows);
        }
        dz = r->ends.exit_dz[k];
    }
    for (int batch = 0; batch < kSegmentBatches; ++batch)
        if (missed[batch]) r->warm_up[batch] = std::min(2 * r->warm_up[batch], kLongestWarmUp);
    return dz;
}

// Leaves the camera ray as the last pixel's normalisation left it.
void finish_camera(DEMO_STATE* demo, double last_length, double dz) {
    const SCREEN_PLANE& plane = screen_plane();
    demo->camera_ray.dx = plane.dx[kScreenWidth - 1] / last_length;
    demo->camera_ray.dy = plane.dy[row_y(kScreenHeight - 1)] / last_length;
    demo->camera_ray.dz = dz;
}

} // namespace

FAST_RENDERER* create_fast_renderer(int threads) {
    FAST_RENDERER* r = new FAST_RENDERER;
    std::fill(std::begin(r->warm_up), std::end(r->warm_up), kFirstWarmUp);
    for (int batch = 0; batch < kSegmentBatches; ++batch) {
        r->batch_taken[batch].store(0);
        r->batch_chained[batch].store(0);
        r->next_chunk[batch].store(0);
    }
    r->threads = std::clamp(threads, 1, kMostThreads);
    for (int i = 1; i < r->threads; ++i)
        r->helpers.emplace_back(helper_loop, r, i);
    return r;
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
    r->shading = make_frame_shading(*demo, target.format);
    r->target = target;
    r->frame_dz = demo->camera_ray.dz;
    ++r->frame;
    for (std::atomic<int>& next : r->next_chunk)
        next.store(0, std::memory_order_relaxed);
    r->chunks_done.store(0, std::memory_order_relaxed);
    r->open_frame.store(r->frame);
    if (!r->helpers.empty()) {
        {
            std::lock_guard<std::mutex> lock(r->mutex);
            r->published.store(r->frame, std::memory_order_release);
        }
        r->wake.notify_all();
    }
    work_on_frame(r, &r->rows, 0);
    wait_until([&] { return r->chunks_done.load(std::memory_order_acquire) == kChunks; });
    r->open_frame.store(0);
    wait_until([&] { return r->working.load() == 0; }); // with the store above, as in helper_loop
    double dz = check_handovers(r);
    finish_camera(demo, r->last_length, dz);
}

int usable_cores() {
#if defined(__linux__)
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(1, CPU_COUNT(&cores));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

long renderer_handovers_missed(const FAST_RENDERER* r) { return r->handovers_missed; }

void force_handover_miss(FAST_RENDERER* r, int segment) { r->forced_miss[segment] = true; }

void run_direction_chain(FAST_RENDERER* r, DEMO_STATE* demo) {
    // Window by window, as the fast path keeps its chained rows.
    double dz = demo->camera_ray.dz;
    for (int first_row = 0; first_row < kScreenHeight; first_row += kBatchRows) {
        r->rows.first_row = first_row;
        dz = chain_pixels(&r->rows, first_row * kScreenWidth,
                          (first_row + kBatchRows) * kScreenWidth, dz);
    }
    finish_camera(demo, r->rows.length[r->rows.at(kPixels - 1)], dz);
}
