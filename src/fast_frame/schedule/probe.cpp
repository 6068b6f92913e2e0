/*
 * Builds renderers whose kernel table is a copy of a real variant's with one function replaced,
 * and reads a renderer's counters for the tests. The replacement does its extra work and hands the
 * real work to the variant, whose address is kept in a file-wide struct because a kernel is a
 * plain function pointer and carries no state. Each struct also holds the altered table, so the
 * table outlives the renderers that use it. Creating a second renderer of one kind therefore
 * changes the first.
 */
#include "probe.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "renderer.h"

namespace raydemo {

namespace {

// What create_spoiling_renderer set: the variant whose kernels run, and the segments to spoil.
struct SPOILING {
    const FAST_KERNELS* variant = nullptr;
    std::vector<SPOILED_ENTRY> spoiled;
    FAST_KERNELS kernels = {};
};
SPOILING spoiling;

// The sign of ulps gives the direction and its size the number of steps: -2 moves the entry two
// representable doubles towards minus infinity.
double spoiled_entry(double entry, int ulps) {
    if (ulps == 0) return 0;
    const double away = ulps > 0 ? INFINITY : -INFINITY;
    for (int step = 0; step < std::abs(ulps); ++step)
        entry = std::nextafter(entry, away);
    return entry;
}

// The variant's chain of a batch, then its spoiled segments chained again from their spoiled
// entries, before the batch is shaded.
void chain_and_spoil(CHAINED_ROWS* rows, int batch, int warm_up, double frame_dz,
                     SEGMENT_ENDS* ends) {
    spoiling.variant->chain_segment_batch(rows, batch, warm_up, frame_dz, ends);
    const int segments = spoiling.variant->segments_per_batch;
    for (const SPOILED_ENTRY& spoiled : spoiling.spoiled) {
        const int k = spoiled.segment;
        // With 8 segments a batch, segment 10 belongs to batch 1 and is left alone in the calls
        // for other batches.
        if (k / segments != batch) continue;
        // The spoiled entry is recorded as the segment's own, so check_handovers sees it differ
        // from the predecessor's exit; the exit must then come from that same entry.
        ends->entry_dz[k] = spoiled_entry(ends->entry_dz[k], spoiled.ulps);
        ends->exit_dz[k] = chain_pixels(rows, segment_first_pixel(k), segment_first_pixel(k + 1),
                                        ends->entry_dz[k]);
    }
}

// What create_delaying_renderer set: the variant, the thread that draws the frames, and how many
// rows the helpers have started on.
struct DELAYING {
    const FAST_KERNELS* variant = nullptr;
    std::thread::id caller;
    // Never reset, so the caller compares it with the value read at its first rows. Atomic because
    // helpers add to it while the caller polls.
    std::atomic<long> helper_starts{0};
    FAST_KERNELS kernels = {};
};
DELAYING delaying;

void shade_slowly(const FRAME_SHADING& shading, const CHAINED_ROWS& chained, FRAME_TARGET target,
                  int first, int end) {
    // The caller is whichever thread created the renderer, so the same thread must draw its
    // frames.
    if (std::this_thread::get_id() != delaying.caller) {
        delaying.helper_starts.fetch_add(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } else if (first == 0) {
        // Raster row 0 is the caller's first of every frame; a second is long enough for a helper
        // to start on a machine of any load.
        const long before = delaying.helper_starts.load();
        // The deadline lets a frame go on when no helper ever starts, as with a single thread.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (delaying.helper_starts.load() == before && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    delaying.variant->shade_rows(shading, chained, target, first, end);
}

// What create_gathering_renderer set: the variant, how many threads draw each frame, and which
// have shaded rows since threads_that_shaded() last looked.
struct GATHERING {
    const FAST_KERNELS* variant = nullptr;
    int threads = 0;
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<std::thread::id> started;
    FAST_KERNELS kernels = {};
};
GATHERING gathering;

void shade_gathered(const FRAME_SHADING& shading, const CHAINED_ROWS& chained, FRAME_TARGET target,
                    int first, int end) {
    {
        // Held only for the gathering: the block ends before the shading, so threads shade side by
        // side, and wait_for releases the lock while it waits.
        std::unique_lock<std::mutex> hold(gathering.lock);
        std::vector<std::thread::id>& started = gathering.started;
        // A thread already listed passes straight through, so threads gather once until
        // threads_that_shaded() empties the list, not once a call.
        if (std::find(started.begin(), started.end(), std::this_thread::get_id()) ==
            started.end()) {
            started.push_back(std::this_thread::get_id());
            gathering.arrived.notify_all();
            const std::size_t all = static_cast<std::size_t>(gathering.threads);
            // After a timeout the thread shades its rows anyway; the absence shows only in the
            // count.
            gathering.arrived.wait_for(hold, std::chrono::seconds(10),
                                       [&] { return started.size() >= all; });
        }
    }
    gathering.variant->shade_rows(shading, chained, target, first, end);
}

} // namespace

int renderer_threads(const FAST_RENDERER* r) { return r->threads; }

int renderer_active_threads(const FAST_RENDERER* r) { return r->active; }

void set_renderer_threads(FAST_RENDERER* r, int threads) { r->fixed_threads = threads; }

const FAST_KERNELS* renderer_chained_by(const FAST_RENDERER* r) {
    const FAST_KERNELS* first = r->ends.chained_by[0];
    for (int batch = 1; batch < r->batches; ++batch)
        if (r->ends.chained_by[batch] != first) return nullptr;
    return first;
}

long renderer_handovers_missed(const FAST_RENDERER* r) { return r->handovers_missed; }

long renderer_frames_chained(const FAST_RENDERER* r) { return r->frames_chained; }

FAST_RENDERER* create_spoiling_renderer(int threads, const FAST_KERNELS& variant,
                                        const std::vector<SPOILED_ENTRY>& spoiled) {
    spoiling.variant = &variant;
    spoiling.spoiled = spoiled;
    spoiling.kernels = variant;
    spoiling.kernels.chain_segment_batch = chain_and_spoil;
    return create_fast_renderer_for(threads, spoiling.kernels);
}

FAST_RENDERER* create_delaying_renderer(int threads, const FAST_KERNELS& variant) {
    delaying.variant = &variant;
    delaying.caller = std::this_thread::get_id();
    delaying.kernels = variant;
    delaying.kernels.shade_rows = shade_slowly;
    FAST_RENDERER* renderer = create_fast_renderer_for(threads, delaying.kernels);
    // Fixes the count, since the renderer could otherwise choose fewer threads for a frame.
    if (renderer) set_renderer_threads(renderer, threads);
    return renderer;
}

FAST_RENDERER* create_gathering_renderer(int threads, const FAST_KERNELS& variant) {
    gathering.variant = &variant;
    gathering.threads = threads;
    gathering.started.clear();
    gathering.kernels = variant;
    gathering.kernels.shade_rows = shade_gathered;
    FAST_RENDERER* renderer = create_fast_renderer_for(threads, gathering.kernels);
    if (renderer) set_renderer_threads(renderer, threads);
    return renderer;
}

// Counting and clearing under one lock loses no arrival between them, and clearing makes the next
// frame gather anew.
int threads_that_shaded() {
    std::lock_guard<std::mutex> hold(gathering.lock);
    const int count = static_cast<int>(gathering.started.size());
    gathering.started.clear();
    return count;
}

// The one static window is reused by every call, so calls must not overlap.
void run_direction_chain(DEMO_STATE* demo) {
    // Windows of its own: the renderers' keep their chains.
    static const std::unique_ptr<CHAINED_ROWS> rows(new CHAINED_ROWS);
    double dz = demo->camera_ray.dz;
    // Each window starts from the z the last one left. The windows end exactly at the last pixel
    // only if kMostBatchRows divides kScreenHeight.
    for (int first_row = 0; first_row < kScreenHeight; first_row += kMostBatchRows) {
        rows->first_row = first_row;
        dz = chain_pixels(rows.get(), first_row * kScreenWidth,
                          (first_row + kMostBatchRows) * kScreenWidth, dz);
    }
    finish_camera(demo, rows->length[rows->at(kPixels - 1)], dz);
}

} // namespace raydemo
