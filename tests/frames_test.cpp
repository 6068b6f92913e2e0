// Whole frames, rendered off-screen through the code the demo runs: the demo's own frames against
// golden digests, and every variant of the fast frame that this processor runs, on one, two and
// three threads, against the per-pixel path, byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "frame_support.h"
#include "geometry.h"
#include "golden_frames.h"
#include "pattern_strips.h"
#include "platform.h"
#include "raycast.h"
#include "scroller_rows.h"

namespace raydemo {

TEST(Frames, GoldenDigestsAcrossTheCycle) {
    SURFACE surface = frame_surface();
    RENDERER renderer(create_fast_renderer(usable_cores()));
    DEMO_STATE demo = start_demo();
    for (int frame = 1; frame <= kGoldenFrames.rbegin()->first; ++frame) {
        fill_unwritten(surface.get());
        draw_next_frame(renderer.get(), &demo, surface.get());
        auto golden = kGoldenFrames.find(frame);
        if (golden == kGoldenFrames.end()) continue;
        EXPECT_EQ(golden->second, surface_digest(surface.get())) << "frame " << frame;
    }
}

TEST(Frames, CameraDirectionCarriesOverFromPixelToPixel) {
    SURFACE surface = frame_surface();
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

TEST(Frames, RespectsThePitchAndChannelOrderOfTheSurface) {
    SURFACE packed = frame_surface();
    SURFACE padded(SDL_CreateRGBSurface(SDL_SWSURFACE, kScreenWidth + 13, kScreenHeight, 32,
                                        0x000000FF, 0x0000FF00, 0x00FF0000, 0));
    ASSERT_TRUE(padded);
    RENDERER renderer(create_fast_renderer(1));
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

TEST(Frames, PatternStripsHoldEveryPatternsPixels) {
    // Every pixel of every pattern, at every angle for the bars that move with it; in a format
    // whose channels lose bits and one with alpha.
    const PIXEL_FORMAT formats[] = {pixel_format_from_masks(0xF800, 0x07E0, 0x001F, 0),
                                    pixel_format_from_masks(0xFF, 0xFF00, 0xFF0000, 0xFF000000)};
    const RGB shade = {38, 200, 7};
    auto strips = std::make_unique<PATTERN_STRIPS>();
    for (const PIXEL_FORMAT& format : formats) {
        make_pattern_strips(format, strips.get());
        for (int p = 0; p <= kUnchanged; ++p) {
            const auto pattern = static_cast<RASTERBAR_PATTERN>(p);
            for (int angle = 0; angle < kFrameCycle; angle += pattern == kBackgroundBars ? 1 : 89) {
                for (int y = 0; y < kScreenHeight; ++y) {
                    const int start = strip_start(pattern, y, angle);
                    for (int x = 0; x < kScreenWidth; ++x) {
                        const RGB color = pattern_color(pattern, shade, x, y, angle);
                        const RGB along_row = pattern_color(pattern, shade, 0, y, angle);
                        ASSERT_EQ(map_pixel(format, color), start == kOneColorAlongARow
                                                                ? map_pixel(format, along_row)
                                                                : strips->pixel[p][start + x])
                            << "pattern " << p << " at " << x << "," << y << " angle " << angle;
                    }
                }
            }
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
        SURFACE surface(SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 32, m[0], m[1], m[2], m[3]));
        ASSERT_TRUE(surface);
        const PIXEL_FORMAT format = frame_target_of(surface.get()).format;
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

namespace {

// Which variants a processor can run, read from what Linux says of it, apart from the program's
// own reading of cpuid.
std::string cpu_flags() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);)
        if (line.rfind("flags", 0) == 0) return line + " ";
    return "";
}

bool has_flag(const std::string& flags, const char* flag) {
    return flags.find(std::string(" ") + flag + " ") != std::string::npos;
}

} // namespace

TEST(Variants, TheDemoDrawsWithTheWidestThisProcessorRuns) {
    // Each variant runs where Linux lists every extension it needs, and no other, where Linux
    // lists the processor's flags.
    const std::string flags = cpu_flags();
    std::string ran;
    for (int v = 0; v < fast_variant_count(); ++v) {
        const FAST_KERNELS& variant = fast_variant(v);
        if (!flags.empty()) {
            bool listed = true;
            std::istringstream extensions(variant.extensions);
            for (std::string extension; std::getline(extensions, extension, ',');)
                listed = listed && has_flag(flags, extension.c_str());
            EXPECT_EQ(listed, runs_here(variant)) << variant.name;
        }
        if (runs_here(variant) && ran.empty()) ran = variant.name;
    }
    EXPECT_EQ(ran, chosen_variant().name);
    std::printf("the demo draws with %s (%d lanes)\n", chosen_variant().name,
                chosen_variant().lane_count);

    // The code that ran is that variant's own: its kernels record themselves as they chain.
    SURFACE surface = frame_surface();
    RENDERER renderer(create_fast_renderer(2));
    DEMO_STATE demo = start_demo();
    draw_next_frame(renderer.get(), &demo, surface.get());
    EXPECT_EQ(&chosen_variant(), renderer_chained_by(renderer.get()));
}

namespace {

// A scene of its own, drawn from the state that every frame after the first starts from: the
// spheres keep the demo's colours and radii unless a case sets them.
DEMO_STATE scene(std::initializer_list<SPHERE> spheres, LIGHT light) {
    DEMO_STATE demo = steady_state();
    int i = 0;
    for (const SPHERE& sphere : spheres)
        demo.spheres[i++] = sphere;
    demo.scene_light = light;
    return demo;
}

// A sphere whose surface a camera ray only just meets or misses: its centre `ahead` along the
// ray and off it towards +x, its radius what gives the discriminant of the ray's own
// intersection test the value next to `target` (above it, or else below). So the rays of the
// pixels to the right of the one given cross the sphere, and the ray of that pixel grazes it.
SPHERE grazing_sphere(int x, int y, double ahead, double distance, double target, RGB color) {
    const RAY ray = steady_ray(x, y);
    const VECTOR along = {ray.dx, ray.dy, ray.dz};
    const VECTOR center =
        plus(scaled(along, ahead), scaled(across(along, {1, 0, 0}), distance)); // towards +x
    auto d = [&](double radius) {
        double ox = -center.x, oy = -center.y, oz = -center.z;
        double b = quadratic_b(ox, oy, oz, ray.dx, ray.dy, ray.dz);
        return discriminant(b, quadratic_q(ox, oy, oz, radius * radius));
    };
    // The discriminant grows with the radius.
    const double radius = first_turned(distance * 0.999, distance * 1.001,
                                       [&](double radius) { return d(radius) > target; });
    return {center.x, center.y, center.z, radius, color};
}

} // namespace

class FRAMES_OF_VARIANT : public testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        variant_ = &fast_variant(GetParam());
        if (!runs_here(*variant_))
            GTEST_SKIP() << variant_->name << " does not run on this processor";
        for (int threads = 1; threads <= 3; ++threads)
            renderers_.emplace_back(fixed(create_fast_renderer_for(threads, *variant_), threads));
        std::printf("%s on 1, 2 and 3 threads\n", variant_->name);
    }

    // Each renderer draws with the threads it was made for, whatever it would choose.
    static FAST_RENDERER* fixed(FAST_RENDERER* renderer, int threads) {
        if (renderer) set_renderer_threads(renderer, threads);
        return renderer;
    }

    // Draws `frames` frames of `start` with the per-pixel path and with every renderer, each from
    // the same state, and expects the same pixels and camera ray every time. Each frame is drawn
    // over a surface that no frame's pixel can leave as it was.
    void expect_same_frames(const DEMO_STATE& start, int frames) {
        SURFACE expected = frame_surface(), fast = frame_surface();
        DEMO_STATE reference = start;
        for (int frame = 1; frame <= frames; ++frame) {
            const DEMO_STATE before = reference;
            fill_unwritten(expected.get());
            render_frame_reference(&reference, expected.get());
            for (RENDERER& renderer : renderers_) {
                if (!thread_counts_.empty())
                    set_renderer_threads(renderer.get(),
                                         thread_counts_[frame % thread_counts_.size()]);
                DEMO_STATE fast_run = before;
                fill_unwritten(fast.get());
                render_frame(renderer.get(), &fast_run, fast.get());
                ASSERT_EQ("", first_difference(expected.get(), fast.get()))
                    << "frame " << frame << " of the run, " << variant_->name << " on "
                    << renderer_active_threads(renderer.get()) << " threads";
                ASSERT_EQ(0, std::memcmp(&reference.camera_ray, &fast_run.camera_ray, sizeof(RAY)))
                    << "the camera ray left by frame " << frame;
                ASSERT_EQ(variant_, renderer_chained_by(renderer.get()));
            }
            advance_frame(&reference);
        }
    }

    const FAST_KERNELS* variant_ = nullptr;
    std::vector<RENDERER> renderers_;
    std::vector<int> thread_counts_; // where not empty, frame k's count for every renderer
};

TEST_P(FRAMES_OF_VARIANT, AWholeCycleAndOneFrameMore) {
    // From the start, whose first frame is the one with different rays.
    DEMO_STATE demo = start_demo();
    advance_frame(&demo);
    expect_same_frames(demo, kFrameCycle + 1);
    for (const RENDERER& renderer : renderers_) {
        EXPECT_EQ(0, renderer_handovers_missed(renderer.get()));
        // The second frame enters with the z that it leaves, and so does every frame after it:
        // from the third on, the kept chain is drawn from.
        EXPECT_EQ(2, renderer_frames_chained(renderer.get()));
    }
}

TEST_P(FRAMES_OF_VARIANT, MissedHandoversAreRedoneExactly) {
    // Segments that enter with a z other than the one their predecessor leaves: the first and
    // last segments, and the last of a batch and the first of the next, for batches of 8 and of
    // 16. From z = 0 the chain never meets the true one; from one ulp or a few off the true z it
    // meets it within a few pixels and leaves the same z, so that only the exact comparison of a
    // hand-over tells that the segment's first pixels were cast from another z.
    const std::vector<SPOILED_ENTRY> spoiled = {
        {0, 1}, {1, 0}, {2, -1}, {7, 3}, {8, -4}, {15, 0}, {16, 2}, {41, 1}, {kSegments - 1, 0}};
    renderers_.clear();
    for (int threads = 1; threads <= 3; ++threads)
        renderers_.emplace_back(
            fixed(create_spoiling_renderer(threads, *variant_, spoiled), threads));
    // The first frame chains and redoes them; the next two enter with the same z and draw from
    // the chain it kept, redone segments and all.
    expect_same_frames(steady_state(), 3);
    for (const RENDERER& renderer : renderers_)
        EXPECT_EQ(long(spoiled.size()), renderer_handovers_missed(renderer.get()));
    // A frame that enters with a z one ulp away chains again.
    DEMO_STATE moved = steady_state();
    moved.camera_ray.dz = std::nextafter(moved.camera_ray.dz, 0.0);
    expect_same_frames(moved, 1);
    for (const RENDERER& renderer : renderers_)
        EXPECT_EQ(2 * long(spoiled.size()), renderer_handovers_missed(renderer.get()));

    // A chain that no guess can meet: a ray whose z is 0 keeps it at 0, so every segment after the
    // first misses.
    renderers_.clear();
    renderers_.emplace_back(fixed(create_fast_renderer_for(2, *variant_), 2));
    DEMO_STATE demo = steady_state();
    demo.camera_ray.dz = 0;
    expect_same_frames(demo, 1);
    EXPECT_EQ(kSegments - 1, renderer_handovers_missed(renderers_[0].get()));
}

TEST_P(FRAMES_OF_VARIANT, ThreadCountsThatChangeFromFrameToFrame) {
    // Rows change hands as the count changes, and the chain kept by one count is drawn from by
    // another: the frames stay the same.
    renderers_.clear();
    renderers_.emplace_back(create_fast_renderer_for(3, *variant_));
    thread_counts_ = {3, 1, 2, 3, 3, 1, 1, 2, 2, 3};
    DEMO_STATE demo = start_demo();
    advance_frame(&demo);
    expect_same_frames(demo, 20);
}

TEST_P(FRAMES_OF_VARIANT, HelpersThatAreSlowToWake) {
    // The caller takes the work of helpers that have lost their cores, and waits for the rows they
    // hold before it ends the frame: every row of every frame is drawn, a chaining frame and
    // frames that draw from the kept chain.
    renderers_.clear();
    for (int threads = 2; threads <= 3; ++threads)
        renderers_.emplace_back(create_delaying_renderer(threads, *variant_));
    DEMO_STATE demo = start_demo();
    advance_frame(&demo);
    expect_same_frames(demo, 4);
}

TEST_P(FRAMES_OF_VARIANT, ScenesAtTheEdges) {
    const LIGHT light = {30, 0, 10, {}, 100};
    const RGB white = {255, 255, 255}, red = {255, 0, 0}, blue = {0, 0, 255};
    struct CASE {
        const char* what;
        DEMO_STATE demo;
    };
    const CASE cases[] = {
        {"the camera inside a sphere", scene({{0, 0, 0, 20, white}}, light)},
        {"the camera on a sphere's surface", scene({{0, 0, 2, 2, white}}, light)},
        {"spheres behind the camera", scene({{0, 0, -10, 2, red}, {0, 0, -3, 2.5, blue}}, light)},
        {"spheres at one place: equal distances",
         scene({{0, 0, 10, 2, red}, {0, 0, 10, 2, blue}, {0, 0, 10, 2, white}}, light)},
        {"touching spheres",
         scene({{-1, 0, 10, 1, red}, {1, 0, 10, 1, blue}, {0, 2, 10, 1, white}}, light)},
        // The camera inside a sphere of radius r meets it at distance r, give or take the
        // rounding of each ray's length: so every ray's hit lies at the cut-off, just before it,
        // or between it and 65535.
        {"hits at 65534, about an ulp either way", scene({{0, 0, 0, 65534, red}}, light)},
        {"hits at 65533.99999", scene({{0, 0, 0, 65533.99999, red}}, light)},
        {"hits between 65534 and 65535", scene({{0, 0, 0, 65534.5, blue}}, light)},
        {"hits at 65534 from off the centre",
         scene({{3, -2, 1, 65534 + std::sqrt(14.0), white}}, {0, 0, 0, {}, 100})},
        // Pixels whose ray only just meets a sphere or misses it, each beside pixels whose ray
        // crosses it in the same vector of any width (the columns are 2 past a multiple of 8):
        // discriminants just below 0, just above, and either side of the threshold.
        {"rays that graze spheres",
         scene({grazing_sphere(2, 200, 6, 0.5, -1e-13, red),
                grazing_sphere(34, 200, 6, 0.5, 0, red),
                grazing_sphere(66, 200, 6, 0.5, 1e-13, blue),
                grazing_sphere(98, 200, 6, 0.5, 5e-13, white),
                grazing_sphere(130, 200, 6, 0.5, 1e-12 * (1 - 1e-9), red),
                grazing_sphere(162, 200, 6, 0.5, 1e-12, blue),
                grazing_sphere(194, 200, 6, 0.5, 2e-12, white)},
               light)},
        {"rays that graze spheres far away",
         scene({grazing_sphere(10, 50, 400, 30, 0, red),
                grazing_sphere(138, 60, 900, 50, 5e-13, blue),
                grazing_sphere(266, 70, 2000, 90, 1e-12 * (1 - 1e-9), white)},
               light)},
        {"the light inside a sphere", scene({{0, 0, 10, 2, red}}, {0, 0, 10, {}, 100})},
        {"the light on a hit point", scene({{0, 0, 10, 2, red}}, {0, 0, 8, {}, 100})},
        {"a sphere of radius 0", scene({{0, 0, 10, 0, red}}, light)},
        {"a negative light", scene({{0, 0, 10, 2, white}}, {0, 0, -10, {}, -300})},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        expect_same_frames(c.demo, 2);
    }
}

TEST_P(FRAMES_OF_VARIANT, RandomScenes) {
    // Colours on both sides of every pattern's thresholds, lights anywhere, and the camera moved
    // off the origin and started with any z.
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
        expect_same_frames(demo, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, FRAMES_OF_VARIANT, testing::Range(0, fast_variant_count()),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(fast_variant(info.param).name);
                         });

} // namespace raydemo
