#include "fast_frame.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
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

// A frame's tasks: first the segment batches, then the shading of kShadeRows rows each, which
// waits for the batch that chained those rows. Threads take tasks in this order as they come free.
constexpr int kShadeRows = 4;
constexpr int kShadeTasks = kScreenHeight / kShadeRows;
constexpr int kTasks = kSegmentBatches + kShadeTasks;
constexpr int kBatchRows = kSegmentsAtOnce * kSegmentRows;
static_assert(kBatchRows % kShadeRows == 0, "a shading task's rows come from one batch");
// More threads would find no task to take.
constexpr int kMostThreads = 16;

// How far ahead of its first pixel a segment's chain starts. From its guess the chain met the
// true one within 23 pixels on median and 116 at worst, measured over every start in the frame;
// a batch whose segment missed starts twice as far ahead from the next frame on.
constexpr int kFirstWarmUp = 64;
constexpr int kLongestWarmUp = kSegmentRows * kScreenWidth;

// How long a helper keeps looking for the next frame before it sleeps: waking a sleeping thread
// takes tens of microseconds, a sizeable part of a frame.
constexpr auto kSpinBeforeSleep = std::chrono::microseconds(100);

void relax() {
#if defined(__SSE2__)
    _mm_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#else
    std::this_thread::yield();
#endif
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

struct FAST_RENDERER {
    DIRECTION_CHAIN chain;
    double entry_dz[kSegments];
    int warm_up[kSegmentBatches];
    bool forced_miss[kSegments] = {};
    long handovers_missed = 0;

    // The frame being drawn, shared with the helpers, which read it only inside tasks.
    FRAME_SHADING shading;
    FRAME_TARGET target;
    double frame_dz = 0;
    long frame = 0;
    std::atomic<int> next_task{kTasks};
    std::atomic<int> tasks_done{0};
    std::atomic<long> batch_chained[kSegmentBatches]; // the frame each batch was last chained for

    std::vector<std::thread> helpers;
    std::mutex mutex;
    std::condition_variable wake;
    std::atomic<long> published{0}; // the frame the helpers should work on
    std::atomic<bool> stopping{false};
};

namespace {

// Makes the forced segments of a batch wrong: from z = 0 the chain stays 0, never the true z.
void spoil_forced_segments(FAST_RENDERER* r, int batch) {
    for (int k = batch * kSegmentsAtOnce; k < (batch + 1) * kSegmentsAtOnce; ++k) {
        if (!r->forced_miss[k]) continue;
        r->entry_dz[k] = 0;
        chain_pixels(&r->chain, segment_first_pixel(k), segment_first_pixel(k + 1), 0);
    }
}

void run_task(FAST_RENDERER* r, int task) {
    if (task < kSegmentBatches) {
        chain_segment_batch(&r->chain, task, r->warm_up[task], r->frame_dz, r->entry_dz);
        spoil_forced_segments(r, task);
        r->batch_chained[task].store(r->frame, std::memory_order_release);
        return;
    }
    const int first_row = (task - kSegmentBatches) * kShadeRows;
    const int batch = first_row / kBatchRows;
    while (r->batch_chained[batch].load(std::memory_order_acquire) != r->frame)
        relax();
    shade_rows(r->shading, r->chain, r->target, first_row, first_row + kShadeRows);
}

void run_tasks(FAST_RENDERER* r) {
    for (;;) {
        int task = r->next_task.fetch_add(1, std::memory_order_acq_rel);
        if (task >= kTasks) return;
        run_task(r, task);
        r->tasks_done.fetch_add(1, std::memory_order_acq_rel);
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
        relax();
    }
    std::unique_lock<std::mutex> lock(r->mutex);
    r->wake.wait(lock, [&] { return r->stopping.load() || r->published.load() != seen; });
    return r->stopping.load() ? -1 : r->published.load();
}

void helper_loop(FAST_RENDERER* r) {
    for (long seen = 0; (seen = next_frame(r, seen)) >= 0;)
        run_tasks(r);
}

// Compares, in raster order, each segment's entry with the z its predecessor left, and chains and
// shades again from that z every segment that does not match it bit for bit: from the same z on,
// the chain and everything drawn from it are the same. Returns the z the frame's last pixel left.
double check_handovers(FAST_RENDERER* r) {
    double dz = r->frame_dz;
    for (int k = 0; k < kSegments; ++k) {
        const int end = segment_first_pixel(k + 1);
        if (!same_bits(r->entry_dz[k], dz)) {
            ++r->handovers_missed;
            int& warm_up = r->warm_up[k / kSegmentsAtOnce];
            warm_up = std::min(2 * warm_up, kLongestWarmUp);
            chain_pixels(&r->chain, segment_first_pixel(k), end, dz);
            shade_rows(r->shading, r->chain, r->target, k * kSegmentRows, (k + 1) * kSegmentRows);
        }
        dz = r->chain.dz[end - 1];
    }
    return dz;
}

// Leaves the camera ray as the last pixel's normalisation left it.
void finish_camera(const DIRECTION_CHAIN& chain, DEMO_STATE* demo, double dz) {
    const SCREEN_PLANE& plane = screen_plane();
    double length = chain.length[kPixels - 1];
    demo->camera_ray.dx = plane.dx[kScreenWidth - 1] / length;
    demo->camera_ray.dy = plane.dy[row_y(kScreenHeight - 1)] / length;
    demo->camera_ray.dz = dz;
}

} // namespace

FAST_RENDERER* create_fast_renderer(int threads) {
    FAST_RENDERER* r = new FAST_RENDERER;
    std::fill(std::begin(r->warm_up), std::end(r->warm_up), kFirstWarmUp);
    for (std::atomic<long>& chained : r->batch_chained)
        chained.store(0);
    threads = std::clamp(threads, 1, kMostThreads);
    for (int i = 1; i < threads; ++i)
        r->helpers.emplace_back(helper_loop, r);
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
    r->tasks_done.store(0, std::memory_order_relaxed);
    r->next_task.store(0, std::memory_order_release);
    if (!r->helpers.empty()) {
        {
            std::lock_guard<std::mutex> lock(r->mutex);
            r->published.store(r->frame, std::memory_order_release);
        }
        r->wake.notify_all();
    }
    run_tasks(r);
    while (r->tasks_done.load(std::memory_order_acquire) != kTasks)
        relax();
    finish_camera(r->chain, demo, check_handovers(r));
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
    finish_camera(r->chain, demo, chain_pixels(&r->chain, 0, kPixels, demo->camera_ray.dz));
}
