// Whole frames, rendered off-screen through the code the demo runs.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "direction_chain.h"
#include "fast_frame_probe.h"
#include "frame_digest.h"
#include "render.h"

namespace {

// What `build/release/tools/capture --digest 1 2 45 90 180 359 360 361` prints. They were checked
// against an independent rendering written straight from the definitions of the pipeline, and
// frame 90 by eye. To change the picture on purpose: change the per-pixel definition (demo.cpp,
// src/raycast, colors.h) and wherever the fast path reproduces it, until the fast path matches
// the per-pixel path byte for byte again (FastPathMatchesThePerPixelPathByteForByte); look at the
// new frames (capture --png DIR 1-360); then put the digests that capture prints here.
const std::map<int, std::uint64_t> kGoldenFrames = {
    {1, 0xd282be22bee4134cull},   {2, 0x7514b941ce88bb07ull},   {45, 0x5a5fc98c9ea53bddull},
    {90, 0x02f7baf3db575160ull},  {180, 0x9f1c123740b44874ull}, {359, 0x0947c7d28eaef2f3ull},
    {360, 0x48f4f7d9d81d05cdull}, {361, 0x0e8f3f76e830a2d4ull},
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct RendererDeleter {
    void operator()(FAST_RENDERER* renderer) const { destroy_fast_renderer(renderer); }
};
using Renderer = std::unique_ptr<FAST_RENDERER, RendererDeleter>;

bool same_pixels(const SDL_Surface* a, const SDL_Surface* b) {
    for (int y = 0; y < kScreenHeight; ++y) {
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<const Uint8*>(b->pixels) + y * b->pitch, kScreenWidth * 4))
            return false;
    }
    return true;
}

} // namespace

TEST(Frames, GoldenDigestsAcrossTheCycle) {
    Surface surface(create_frame_surface());
    ASSERT_TRUE(surface);
    Renderer renderer(create_fast_renderer(2));
    DEMO_STATE demo = start_demo();
    for (int frame = 1; frame <= kGoldenFrames.rbegin()->first; ++frame) {
        draw_next_frame(renderer.get(), &demo, surface.get());
        auto golden = kGoldenFrames.find(frame);
        if (golden == kGoldenFrames.end()) continue;
        EXPECT_EQ(golden->second, frame_digest(surface.get())) << "frame " << frame;
    }
}

TEST(Frames, CameraDirectionCarriesOverFromPixelToPixel) {
    Surface surface(create_frame_surface());
    DEMO_STATE demo = start_demo();
    advance_frame(&demo);
    shade_pixel(&demo, 0, 239);
    EXPECT_NEAR(0.77, demo.camera_ray.dz, 0.01); // the first ray starts from dz = 1

    demo = start_demo();
    advance_frame(&demo);
    render_frame_reference(&demo, surface.get());
    double last_dz = demo.camera_ray.dz; // left by pixel (319, 0)
    shade_pixel(&demo, 0, 239);
    EXPECT_NEAR(0.56, demo.camera_ray.dz, 0.01);
    EXPECT_NE(last_dz, demo.camera_ray.dz);
}

TEST(Frames, RespectsThePitchOfTheSurface) {
    // A surface with padded rows and another channel order gets the same picture.
    Surface packed(create_frame_surface());
    Surface padded(SDL_CreateRGBSurface(SDL_SWSURFACE, kScreenWidth + 13, kScreenHeight, 32,
                                        0x000000FF, 0x0000FF00, 0x00FF0000, 0));
    ASSERT_TRUE(padded);
    Renderer renderer(create_fast_renderer(1));
    DEMO_STATE a = start_demo(), b = start_demo();
    draw_next_frame(renderer.get(), &a, packed.get());
    draw_next_frame(renderer.get(), &b, padded.get());
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            Uint32 p = static_cast<Uint32*>(packed->pixels)[y * packed->pitch / 4 + x];
            Uint32 q = static_cast<Uint32*>(padded->pixels)[y * padded->pitch / 4 + x];
            ASSERT_EQ(p, ((q & 0xFF) << 16) | (q & 0xFF00) | ((q >> 16) & 0xFF)) << x << "," << y;
        }
    }
}

TEST(Frames, FastPathMatchesThePerPixelPathByteForByte) {
    // A whole cycle and the first frame of the next; the first frame of the run is the one
    // with different rays.
    Surface expected(create_frame_surface()), one(create_frame_surface()),
        two(create_frame_surface());
    Renderer single(create_fast_renderer(1)), pair(create_fast_renderer(2));
    DEMO_STATE reference = start_demo(), fast1 = reference, fast2 = reference;
    for (int frame = 1; frame <= kFrameCycle + 1; ++frame) {
        advance_frame(&reference);
        advance_frame(&fast1);
        advance_frame(&fast2);
        render_frame_reference(&reference, expected.get());
        render_frame(single.get(), &fast1, one.get());
        render_frame(pair.get(), &fast2, two.get());
        ASSERT_TRUE(same_pixels(expected.get(), one.get())) << "one thread, frame " << frame;
        ASSERT_TRUE(same_pixels(expected.get(), two.get())) << "two threads, frame " << frame;
        ASSERT_EQ(0, std::memcmp(&reference.camera_ray, &fast1.camera_ray, sizeof(RAY)));
        ASSERT_EQ(0, std::memcmp(&reference.camera_ray, &fast2.camera_ray, sizeof(RAY)));
    }
    EXPECT_EQ(0, renderer_handovers_missed(pair.get()));
}

namespace {

// Draws `frames` frames of `start` with the per-pixel path and with the fast path on one and two
// threads, each from the same state, and expects the same pixels and camera ray every time.
void expect_same_frames(const DEMO_STATE& start, int frames, FAST_RENDERER* single,
                        FAST_RENDERER* pair) {
    Surface expected(create_frame_surface()), fast(create_frame_surface());
    DEMO_STATE reference = start;
    for (int frame = 1; frame <= frames; ++frame) {
        const DEMO_STATE before = reference;
        render_frame_reference(&reference, expected.get());
        for (FAST_RENDERER* renderer : {single, pair}) {
            DEMO_STATE fast_run = before;
            render_frame(renderer, &fast_run, fast.get());
            ASSERT_TRUE(same_pixels(expected.get(), fast.get())) << "frame " << frame;
            ASSERT_EQ(0, std::memcmp(&reference.camera_ray, &fast_run.camera_ray, sizeof(RAY)));
        }
        advance_frame(&reference);
    }
}

} // namespace

TEST(Frames, MissedHandoversAreRedoneExactly) {
    // Forced misses, the first and last segments among them; then a chain that no guess can meet:
    // a ray whose z is 0 keeps it at 0, so every segment after the first misses.
    const std::vector<int> forced = {0, 1, 2, 17, 40, 41, kSegments - 1};
    Renderer single(create_fast_renderer(1)), pair(create_fast_renderer(2));
    for (int segment : forced) {
        force_handover_miss(single.get(), segment);
        force_handover_miss(pair.get(), segment);
    }
    DEMO_STATE demo = start_demo();
    advance_frame(&demo);
    expect_same_frames(demo, 3, single.get(), pair.get());
    EXPECT_EQ(3 * long(forced.size()), renderer_handovers_missed(single.get()));
    EXPECT_EQ(3 * long(forced.size()), renderer_handovers_missed(pair.get()));

    Renderer unforced(create_fast_renderer(2));
    demo.camera_ray.dz = 0;
    expect_same_frames(demo, 1, single.get(), unforced.get());
    EXPECT_EQ(kSegments - 1, renderer_handovers_missed(unforced.get()));
}

namespace {

// A scene of its own: the spheres keep the demo's colours and radii unless a case sets them.
DEMO_STATE scene(std::initializer_list<SPHERE> spheres, LIGHT light) {
    DEMO_STATE demo = start_demo();
    advance_frame(&demo);
    int i = 0;
    for (const SPHERE& sphere : spheres)
        demo.spheres[i++] = sphere;
    demo.scene_light = light;
    return demo;
}

} // namespace

TEST(Frames, ScenesAtTheEdgesMatchThePerPixelPath) {
    const LIGHT light = {30, 0, 10, {}, 100};
    const RGB white = {255, 255, 255}, red = {255, 0, 0}, blue = {0, 0, 255};
    struct Case {
        const char* what;
        DEMO_STATE demo;
    };
    const Case cases[] = {
        {"the camera inside a sphere", scene({{0, 0, 0, 20, white}}, light)},
        {"the camera on a sphere's surface", scene({{0, 0, 2, 2, white}}, light)},
        {"spheres behind the camera", scene({{0, 0, -10, 2, red}, {0, 0, -3, 2.5, blue}}, light)},
        {"spheres at one place: equal distances",
         scene({{0, 0, 10, 2, red}, {0, 0, 10, 2, blue}, {0, 0, 10, 2, white}}, light)},
        {"touching spheres",
         scene({{-1, 0, 10, 1, red}, {1, 0, 10, 1, blue}, {0, 2, 10, 1, white}}, light)},
        {"hits about 65534 away",
         scene({{0, 0, 65534, 20000, red}, {9000, 0, 65540, 20000, blue}}, light)},
        {"the light inside a sphere", scene({{0, 0, 10, 2, red}}, {0, 0, 10, {}, 100})},
        {"the light on a hit point", scene({{0, 0, 10, 2, red}}, {0, 0, 8, {}, 100})},
        {"a sphere of radius 0", scene({{0, 0, 10, 0, red}}, light)},
        {"a negative light", scene({{0, 0, 10, 2, white}}, {0, 0, -10, {}, -300})},
    };
    Renderer single(create_fast_renderer(1)), pair(create_fast_renderer(2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_same_frames(c.demo, 2, single.get(), pair.get());
    }

    // Random scenes, with colours on both sides of every pattern's thresholds, lights anywhere,
    // and the camera moved off the origin and started with any z.
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> unit(0, 1);
    const int channels[] = {0, 1, 2, 3, 9, 10, 11, 99, 100, 101, 255};
    auto channel = [&] { return channels[random() % 11]; };
    for (int n = 0; n < 24; ++n) {
        SCOPED_TRACE(n);
        DEMO_STATE demo = start_demo();
        for (SPHERE& sphere : demo.spheres) {
            sphere = {16 * unit(random) - 8,
                      12 * unit(random) - 6,
                      30 * unit(random) - 5,
                      4 * unit(random),
                      {channel(), channel(), channel()}};
        }
        demo.scene_light = {60 * unit(random) - 30,
                            40 * unit(random) - 20,
                            40 * unit(random) - 10,
                            {},
                            static_cast<int>(random() % 250) - 50};
        if (n % 3 == 0)
            demo.camera_ray = {unit(random) - 0.5, unit(random) - 0.5, unit(random), 0, 0, 1};
        demo.camera_ray.dz = unit(random);
        demo.frame_angle = static_cast<int>(random() % kFrameCycle);
        demo.scroll_offset =
            static_cast<int>(random() % (demo.scroll_period / kScrollStep)) * kScrollStep;
        expect_same_frames(demo, 1, single.get(), pair.get());
    }
}

TEST(Frames, BackgroundRedsAreThePatternsRed) {
    std::uint16_t red[kScreenWidth];
    for (int angle = 0; angle < kFrameCycle; ++angle) {
        for (int y = 0; y < kScreenHeight; ++y) {
            background_reds(y, angle, red);
            for (int x = 0; x < kScreenWidth; ++x)
                ASSERT_EQ(pattern_color(kBackgroundBars, {0, 0, 0}, x, y, angle).r, red[x])
                    << x << "," << y << " angle " << angle;
        }
    }
}

TEST(Frames, PixelPackingAndItsInversionMatchSdlMapRgb) {
    const Uint32 masks[][4] = {
        {0x00FF0000, 0x0000FF00, 0x000000FF, 0},
        {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
        {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF},
        {0x0000F800, 0x000007E0, 0x0000001F, 0}, // channels that lose bits
    };
    for (const auto& m : masks) {
        Surface surface(SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 32, m[0], m[1], m[2], m[3]));
        ASSERT_TRUE(surface);
        PIXEL_FORMAT format = pixel_format_of(surface.get());
        for (int v = -300; v < 600; v += 7) {
            RGB color = {v, 255 - v, v * 3};
            EXPECT_EQ(SDL_MapRGB(surface->format, static_cast<Uint8>(color.r),
                                 static_cast<Uint8>(color.g), static_cast<Uint8>(color.b)),
                      map_pixel(format, color))
                << std::hex << m[0] << " " << v;
            RGB inverted = {255 - color.r, 255 - color.g, 255 - color.b};
            EXPECT_EQ(map_pixel(format, inverted), invert_pixel(format, map_pixel(format, color)))
                << std::hex << m[0] << " " << v;
        }
    }
}
