/*
 * Checks the animation against fixed numbers. One test hands chosen angles straight to
 * animate_scene and compares the light and the spheres; the other steps a demo through
 * advance_frame and compares its counters around the points where they wrap.
 */
#include <gtest/gtest.h>

#include "animate.h"
#include "demo.h"

namespace raydemo {

namespace {

struct POINT {
    double x, y, z;
};

// The spheres stand in the order of demo.spheres, as the test pairs them by index.
struct SCENE {
    int frame_angle;
    POINT light;
    POINT spheres[kSphereCount];
};

} // namespace

TEST(AnimateScene, PositionsToSixDecimals) {
    // Frame 1 is the first frame drawn; at frame 90 the red spheres have made a quarter, a half
    // and a whole turn, and the moons sit on their parents' new centres plus their own offsets.
    const SCENE scenes[] = {
        {0,
         {30, 10, 10},
         {{0, 0, 10},
          {7, 2.5, 10},
          {4.5, -0.7, 10},
          {5.5, -0.7, 11},
          {7, 4.5, 10},
          {2, -3.6, 10},
          {2, -3.6, 11}}},
        {1,
         {30, 9.902681, 10},
         {{0, 0.069587, 10},
          {6.998934, 2.499619, 10.122167},
          {4.497259, -0.699574, 9.842952},
          {5.494823, -0.629817, 10.840516},
          {6.998934, 4.494747, 10.26168},
          {1.995128, -3.591231, 9.748877},
          {2.064885, -3.591231, 10.746441}}},
        {90,
         {30, 10, 10},
         {{0, 0, 10},
          {0, 0, 17},
          {-4.5, 0.7, 10},
          {-3.5, 0.7, 11},
          {0, 2, 17},
          {2, -3.6, 10},
          {2, -3.6, 11}}},
    };
    for (const SCENE& expected : scenes) {
        SCOPED_TRACE(expected.frame_angle);
        // A fresh demo for each scene, so that no result depends on the scenes before it.
        DEMO_STATE demo = start_demo();
        animate_scene(expected.frame_angle, demo.spheres, &demo.scene_light);
        auto expect_at = [](POINT want, double x, double y, double z) {
            // Half a unit of the sixth decimal, the most that rounding the expected numbers can be
            // off.
            EXPECT_NEAR(want.x, x, 5e-7);
            EXPECT_NEAR(want.y, y, 5e-7);
            EXPECT_NEAR(want.z, z, 5e-7);
        };
        expect_at(expected.light, demo.scene_light.x, demo.scene_light.y, demo.scene_light.z);
        for (int i = 0; i < kSphereCount; ++i) {
            SCOPED_TRACE(i);
            const SPHERE& sphere = demo.spheres[i];
            expect_at(expected.spheres[i], sphere.x, sphere.y, sphere.z);
        }
    }
}

TEST(AdvanceFrame, CountersStartAtOneAndWrap) {
    DEMO_STATE demo = start_demo();
    EXPECT_EQ(27552, demo.scroll_period);
    struct COUNTERS {
        int frame, angle, scroll_offset;
    };
    // The offset grows by 4 a frame and wraps at 27552, the angle at 360: frame 6888 gives 6888 *
    // 4 = 27552, so offset 0, and 6888 - 19 * 360 = 48.
    const COUNTERS expected[] = {
        {1, 1, 4},        {2, 2, 8},      {359, 359, 1436},  {360, 0, 1440}, {361, 1, 1444},
        {719, 359, 2876}, {720, 0, 2880}, {6887, 47, 27548}, {6888, 48, 0},  {6889, 49, 4},
    };
    int frame = 0;
    for (const COUNTERS& counters : expected) {
        // The same demo runs on from row to row, so the rows must be in ascending order of frame.
        while (frame < counters.frame) {
            advance_frame(&demo);
            ++frame;
        }
        EXPECT_EQ(counters.angle, demo.frame_angle) << "frame " << frame;
        EXPECT_EQ(counters.scroll_offset, demo.scroll_offset) << "frame " << frame;
    }
}

} // namespace raydemo
