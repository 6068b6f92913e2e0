// raydemo's own clock for frames, driven by a clock of the test's, and its picture scaled up.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "pacer.h"
#include "screen.h"
#include "surfaces.h"

namespace raydemo {

namespace {

constexpr std::int64_t kMs = 1000000;

// The times at which frames start, when frame k takes work(k) to draw and show and the clock then
// reads jump(k) further on than the time that passed; and the sleep that the pacer asks for
// after each.
struct RUN {
    std::vector<std::int64_t> starts, sleeps;
};
RUN run_frames(int frames, const std::function<std::int64_t(int)>& work,
               const std::function<std::int64_t(int)>& jump) {
    PACER pacer = pacer_for(60);
    RUN run;
    std::int64_t now = 1000 * kMs;
    for (int k = 0; k < frames; ++k) {
        run.starts.push_back(now);
        now += work(k) + jump(k);
        const std::int64_t sleep = time_to_next_frame(&pacer, now);
        run.sleeps.push_back(sleep);
        now += sleep;
    }
    return run;
}

} // namespace

TEST(Pacer, KeepsItsDeadlinesWithoutDriftAndNeverSleepsPastOne) {
    const std::int64_t period = pacer_for(60).period_ns;
    auto none = [](int) { return std::int64_t(0); };
    const struct {
        const char* what;
        std::function<std::int64_t(int)> work, jump;
        // The frame that starts on the first deadline: the second, or the one after a stall or a
        // jump.
        int from;
    } cases[] = {
        {"frames of 2 ms", [](int) { return 2 * kMs; }, none, 1},
        {"frames of 16 ms, just in time", [](int) { return 16 * kMs; }, none, 1},
        {"a frame 10 ms late now and then", [](int k) { return k % 50 == 7 ? 26 * kMs : 3 * kMs; },
         none, 1},
        {"a stall of half a second at frame 100",
         [](int k) { return k == 100 ? 500 * kMs : 3 * kMs; }, none, 101},
        {"the clock 10 s on at frame 100", [](int) { return 3 * kMs; },
         [](int k) { return k == 100 ? std::int64_t(10000) * kMs : 0; }, 101},
        {"the clock 10 s back at frame 100", [](int) { return 3 * kMs; },
         [](int k) { return k == 100 ? -std::int64_t(10000) * kMs : 0; }, 101},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RUN run = run_frames(1000, c.work, c.jump);
        for (size_t k = 0; k < run.sleeps.size(); ++k) {
            // Never more than a period; never nothing while a deadline lies ahead.
            ASSERT_GE(run.sleeps[k], 0);
            ASSERT_LE(run.sleeps[k], period) << "frame " << k;
        }
        // A frame that the pacer slept for starts on a deadline, a whole number of periods on.
        for (size_t k = c.from + 1; k < run.starts.size(); ++k) {
            if (run.sleeps[k - 1] > 0) {
                ASSERT_EQ(0, (run.starts[k] - run.starts[c.from]) % period) << "frame " << k;
            }
        }
        // The rate holds: 1000 frames in 1000 periods, give or take the stall or the jump.
        const std::int64_t span = run.starts.back() - run.starts[c.from];
        EXPECT_NEAR(double(span) / period, 999 - c.from, 1.0);
    }
}

TEST(Picture, FittingScales) {
    const struct {
        int width, height, largest, scale;
    } cases[] = {{1280, 1024, 3, 3}, {800, 600, 3, 2},   {959, 720, 3, 2}, {960, 719, 3, 2},
                 {640, 480, 3, 2},   {639, 480, 3, 1},   {320, 240, 3, 1}, {100, 100, 3, 1},
                 {3840, 2160, 8, 8}, {1920, 1080, 8, 4}, {0, 0, 3, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(c.scale, fitting_scale(c.width, c.height, c.largest))
            << c.width << "x" << c.height;
}

TEST(Picture, EveryBlockIsOnePixelOfTheFrame) {
    SDL_Surface* frame = create_frame_surface("raydemo tests");
    ASSERT_TRUE(frame);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            static_cast<Uint32*>(frame->pixels)[y * frame->pitch / 4 + x] = y * 1000 + x;
    for (int scale : {1, 2, 3}) {
        // A screen larger than the picture, which lies at (5, 7) on it; the rest is left as is.
        const int width = kScreenWidth * scale + 11, height = kScreenHeight * scale + 9;
        SDL_Surface* screen = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00FF0000,
                                                   0x0000FF00, 0x000000FF, 0);
        ASSERT_TRUE(screen);
        SDL_FillRect(screen, nullptr, 0xFFFFFFFF);
        draw_scaled(frame, screen, scale, 5, 7);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Uint32 got = static_cast<Uint32*>(screen->pixels)[y * screen->pitch / 4 + x];
                const int fx = x - 5, fy = y - 7;
                const bool inside =
                    fx >= 0 && fy >= 0 && fx < kScreenWidth * scale && fy < kScreenHeight * scale;
                const Uint32 want = inside ? Uint32(fy / scale * 1000 + fx / scale) : 0x00FFFFFF;
                ASSERT_EQ(want, got & 0x00FFFFFF) << "scale " << scale << " at " << x << ", " << y;
            }
        SDL_FreeSurface(screen);
    }
    SDL_FreeSurface(frame);
}

} // namespace raydemo
