// The renderer's threads: the count it chooses from the frames it times, driven by histories of
// frame times instead of a clock; and its helpers, which end cleanly whatever they are doing.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "frame_support.h"
#include "thread_choice.h"

namespace raydemo {

namespace {

// What a frame takes, in milliseconds, on `threads` threads, as the `frame`-th of a run.
using HISTORY = std::function<double(int threads, int frame)>;

// Runs the choice of a renderer with `most` threads through `frames` frames of the history, each
// frame asked for `interval_ms` after the one before, or at once for 0, or after `pause_ms` every
// 60th frame, and returns the count each frame was drawn with.
std::vector<int> counts_chosen(int most, int frames, const HISTORY& history, double interval_ms = 0,
                               double pause_ms = 0) {
    THREAD_CHOICE choice = thread_choice_for(most);
    std::vector<int> counts;
    double gap_ms = 0.01;
    for (int frame = 0; frame < frames; ++frame) {
        if (pause_ms > 0 && frame % 60 == 0) gap_ms = pause_ms;
        const int threads = threads_for_next_frame(&choice, gap_ms);
        EXPECT_GE(threads, 1);
        EXPECT_LE(threads, most);
        counts.push_back(threads);
        const double ms = history(threads, frame);
        frame_drawn(&choice, ms);
        gap_ms = interval_ms > ms ? interval_ms - ms : 0.01;
    }
    return counts;
}

// The share of frames in [first, end) drawn with `threads`.
double share_of(const std::vector<int>& counts, int first, int end, int threads) {
    int with = 0;
    for (int frame = first; frame < end; ++frame)
        with += counts[frame] == threads;
    return double(with) / (end - first);
}

} // namespace

TEST(ThreadChoice, CountsTheCountsItChoosesAmong) {
    const struct {
        int most;
        std::vector<int> counts;
    } cases[] = {{1, {1}}, {2, {2, 1}}, {3, {3, 1}}, {5, {5, 2, 1}}, {10, {10, 5, 2, 1}}};
    for (const auto& c : cases) {
        const THREAD_CHOICE choice = thread_choice_for(c.most);
        EXPECT_EQ(std::vector<int>(choice.counts, choice.counts + choice.choices), c.counts);
        THREAD_CHOICE fresh = choice;
        EXPECT_EQ(c.most, threads_for_next_frame(&fresh, 0)) << "it starts with every thread";
    }
}

TEST(ThreadChoice, KeepsTheFastestCountForTheCoresItHas) {
    // A frame of 0.2 ms on one free core; where other work shares the cores, threads beyond the
    // first wait for time slices of milliseconds, every frame or now and then.
    const struct {
        const char* what;
        int most;
        HISTORY history;
        int best; // the count that most frames must come to be drawn with
    } cases[] = {
        {"free cores: the more the faster", 5, [](int t, int) { return 0.2 / t; }, 5},
        {"free cores, a little faster with more", 10, [](int t, int) { return 0.05 + 0.15 / t; },
         10},
        {"more threads no faster: the fewest", 5, [](int, int) { return 0.2; }, 1},
        {"more threads at most 4 % faster: the fewest", 5,
         [](int t, int) { return t == 1 ? 0.2 : 0.193; }, 1},
        {"busy cores: every helper waits", 5, [](int t, int) { return 0.3 + 0.5 * (t - 1); }, 1},
        {"busy cores: one frame of four waits 4 ms", 10,
         [](int t, int f) { return t == 1 ? 0.3 : 0.05 + (f % 4 == 0 ? 4 : 0); }, 1},
        {"a quota of 2 cores of 10", 10,
         [](int t, int) { return 0.2 / std::min(t, 2) + (t > 2 ? 1.0 : 0); }, 2},
        {"one core only", 1, [](int, int) { return 0.2; }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<int> counts = counts_chosen(c.most, 6000, c.history);
        EXPECT_GT(share_of(counts, 3000, 6000, c.best), 0.95);
    }
}

TEST(ThreadChoice, FramesFarApartAreDrawnByOneThreadWhereItIsQuickEnough) {
    // Frames asked for 60 times a second: one thread, where its frame takes a small part of the
    // 16.7 ms; more, where it would take most of them.
    const struct {
        const char* what;
        HISTORY history;
        int best;
    } cases[] = {
        {"0.2 ms on one thread", [](int t, int) { return 0.2 / t; }, 1},
        {"1.5 ms on one thread", [](int t, int) { return 1.5 / t; }, 1},
        {"10 ms on one thread", [](int t, int) { return 10.0 / t; }, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<int> counts = counts_chosen(5, 3000, c.history, 1000.0 / 60);
        EXPECT_GT(share_of(counts, 1000, 3000, c.best), 0.95);
    }
}

TEST(ThreadChoice, FramesAfterAPauseDoNotCount) {
    // Blocks of 60 frames back to back after pauses of 50 ms, as the benchmark draws them: the
    // first after a pause is drawn by one thread, and the second, which finds the helpers asleep
    // and waits for them to wake, counts for nothing.
    auto history = [](int t, int f) { return f % 60 == 1 && t > 1 ? 1.0 : 0.2 / t; };
    const std::vector<int> counts = counts_chosen(5, 6000, history, 0, 50);
    EXPECT_GT(share_of(counts, 3000, 6000, 5), 0.9);
}

TEST(ThreadChoice, FollowsLoadThatComesAndGoes) {
    // Free cores for 4000 frames, then busy ones for 4000, then free again: it comes to one
    // thread within a few hundred frames of the load, and back to five after it has gone.
    const int most = 5;
    auto history = [](int t, int f) {
        const bool busy = f >= 4000 && f < 8000;
        return busy ? 0.3 + 0.5 * (t - 1) : 0.2 / t;
    };
    const std::vector<int> counts = counts_chosen(most, 12000, history);
    EXPECT_GT(share_of(counts, 2000, 4000, 5), 0.95);
    EXPECT_GT(share_of(counts, 4300, 8000, 1), 0.95);
    EXPECT_GT(share_of(counts, 10000, 12000, 5), 0.95);
}

TEST(Renderer, HelpersEndCleanlyWhateverTheyAreDoing) {
    // Destroyed at once, before the helpers may have started; after a frame, while they may still
    // be looking for the next; once they sleep; and while a slow helper is behind the others.
    SURFACE surface = frame_surface();
    const FAST_KERNELS& variant = chosen_variant();
    for (int round = 0; round < 20; ++round) {
        RENDERER untouched(create_fast_renderer_for(3, variant));
        ASSERT_TRUE(untouched);
    }
    for (int round = 0; round < 20; ++round) {
        RENDERER renderer(create_fast_renderer_for(3, variant));
        DEMO_STATE demo = steady_state();
        render_frame(renderer.get(), &demo, surface.get());
        if (round % 2) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (int round = 0; round < 3; ++round) {
        RENDERER slow(create_delaying_renderer(3, variant));
        DEMO_STATE demo = steady_state();
        render_frame(slow.get(), &demo, surface.get());
    }
}

TEST(Renderer, EveryThreadOfAFrameIsWokenForIt) {
    // Each thread waits at its first rows for all the others, so a helper that is offered the
    // frame but never woken for it is missing from its count.
    SURFACE surface = frame_surface();
    for (int threads : {2, 3, 5}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        RENDERER renderer(create_gathering_renderer(threads, chosen_variant()));
        ASSERT_TRUE(renderer);
        DEMO_STATE demo = steady_state();
        for (int frame = 0; frame < 3; ++frame) {
            render_frame(renderer.get(), &demo, surface.get());
            EXPECT_EQ(threads, threads_that_shaded()) << "frame " << frame;
            // Apart, so that the helpers fall asleep between frames as well as look awake.
            if (frame == 1) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
}

} // namespace raydemo
