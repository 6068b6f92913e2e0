// Whole frames, rendered off-screen through the code the demo runs.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "direction_chain.h"
#include "fast_frame_probe.h"
#include "frame_digest.h"
#include "render.h"

namespace {

// Checked against an independent rendering written straight from the definitions of the
// pipeline, and frame 90 by eye.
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

TEST(Frames, MissedHandoverIsRedoneExactly) {
    // A ray whose z is 0 keeps it at 0 through the whole chain, which no segment's guess can ever
    // meet: every segment after the first must be redone from the true chain.
    Surface expected(create_frame_surface()), fast(create_frame_surface());
    Renderer pair(create_fast_renderer(2));
    DEMO_STATE reference = start_demo();
    reference.camera_ray.dz = 0;
    advance_frame(&reference);
    DEMO_STATE fast_run = reference;
    render_frame_reference(&reference, expected.get());
    render_frame(pair.get(), &fast_run, fast.get());
    EXPECT_TRUE(same_pixels(expected.get(), fast.get()));
    EXPECT_EQ(0, std::memcmp(&reference.camera_ray, &fast_run.camera_ray, sizeof(RAY)));
    EXPECT_EQ(kSegments - 1, renderer_handovers_missed(pair.get()));
}

TEST(Frames, PixelPackingMatchesSdlMapRgb) {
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
        }
    }
}
