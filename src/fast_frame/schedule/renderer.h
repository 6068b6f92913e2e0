// Inside FAST_RENDERER, for the threads that share a frame (renderer.cpp), the check of the
// hand-overs between segments (handovers.cpp) and the test hooks (probe.cpp).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "direction_chain.h"
#include "fast_frame.h"
#include "frame_shading.h"
#include "kernels.h"
#include "thread_choice.h"

namespace raydemo {

// How far ahead of its first pixel a segment's chain starts. Segments start at the left edge of a
// row, so the warm-up runs over the right edge of the row before, where the chain forgets its
// start slowest: far enough for every segment of the demo's frames (docs/performance.md). A batch
// whose segment missed starts twice as far ahead from the next frame on.
constexpr int kFirstWarmUp = 64;
constexpr int kLongestWarmUp = kSegmentRows * kScreenWidth;

// Where a helper sleeps between frames: it is woken when a frame is offered to it.
struct alignas(64) HELPER {
    std::atomic<long> offered{0}; // the latest frame offered to it
    std::atomic<bool> sleeps{false};
    std::mutex mutex;
    std::condition_variable wake;
};

// How far the threads are with a batch in the frame being drawn.
struct alignas(64) BATCH_STATE {
    std::atomic<long> taken{0};     // the frame it was taken in
    std::atomic<long> chained{0};   // the frame it was chained for
    std::atomic<int> next_chunk{0}; // the first of its chunks of rows that no thread has taken
};

struct FAST_RENDERER {
    const FAST_KERNELS* kernels = nullptr;
    // The frame's batches as the kernels take them, their rows and the chunks of those.
    int batches = 0, batch_rows = 0, batch_chunks = 0;
    // Each batch's window of chained rows.
    std::unique_ptr<CHAINED_ROWS> windows[kMostBatches];
    SEGMENT_ENDS ends;
    double last_length = 0;    // of the frame's last pixel
    int warm_up[kMostBatches]; // of each batch's segments
    long handovers_missed = 0;
    // The chain is the same in every frame that it enters with the same z, and the z a frame
    // leaves is the one it entered with from the second frame of the demo on. So the windows
    // keep the chain, entered with `kept_entry_dz` and leaving `kept_exit_dz`, and a frame that
    // enters with the same z, bit for bit, only shades.
    double kept_entry_dz = 0, kept_exit_dz = 0;
    long frames_chained = 0; // the windows keep a chain once there is one
    // The patterns' strips, made at the first frame, for the format of the last frame drawn.
    std::unique_ptr<PATTERN_STRIPS> strips;

    // The frame being drawn, shared with the helpers, which read it only while they work on it.
    FRAME_SHADING shading;
    FRAME_TARGET target;
    double frame_dz = 0;
    bool chains = true; // whether this frame chains its batches, or shades the kept chain
    long frame = 0;
    // The counters that the threads take work with, each batch's on a cache line of its own, so
    // that taking work does not evict what the other threads read.
    alignas(64) std::atomic<int> chunks_done{0};
    BATCH_STATE batch[kMostBatches];

    int threads = 1; // started: the caller's and the helpers'
    int active = 1;  // those that draw the frame: the caller and the helpers up to active - 1
    THREAD_CHOICE choice;
    int fixed_threads = 0;                  // set by a test hook: every frame drawn with this many
    std::unique_ptr<HELPER[]> helper_slots; // helper k's at k - 1
    std::vector<std::thread> helpers;
    // A helper joins a frame only while it is open, and counts itself as working while it is in
    // it: once the frame is closed and no helper works, none can touch it any more.
    alignas(64) std::atomic<long> open_frame{0};
    std::atomic<int> working{0};
    std::atomic<bool> stopping{false};
    // How long the caller was away between its last two frames, which tells a helper whether the
    // next frame is worth waiting for awake.
    std::atomic<long long> gap_ns{0};
    std::chrono::steady_clock::time_point last_end;
    // Where the caller sleeps while the helpers finish a frame, should they be slow to.
    std::mutex end_mutex;
    std::condition_variable frame_end;
    std::atomic<bool> caller_sleeps{false};
};

inline bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Compares, in raster order, each segment's entry with the z its predecessor left, and chains and
// shades again from that z every segment that does not match it bit for bit. Returns the z the
// frame's last pixel left.
double check_handovers(FAST_RENDERER* renderer);

// Leaves the camera ray as the last pixel's normalisation left it.
void finish_camera(DEMO_STATE* demo, double last_length, double dz);

} // namespace raydemo
