#include <gtest/gtest.h>

#include "animate.h"
#include "demo.h"

namespace {

struct Point {
    double x, y, z;
};

struct Scene {
    int frame_angle;
    Point light;
    Point spheres[kSphereCount];
};

} // namespace

TEST(AnimateScene, PositionsToSixDecimals) {
    const Scene scenes[] = {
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
    };
    for (const Scene& expected : scenes) {
        SCOPED_TRACE(expected.frame_angle);
        DEMO_STATE demo = start_demo();
        animate_scene(expected.frame_angle, demo.spheres, &demo.scene_light);
        EXPECT_NEAR(expected.light.x, demo.scene_light.x, 5e-7);
        EXPECT_NEAR(expected.light.y, demo.scene_light.y, 5e-7);
        EXPECT_NEAR(expected.light.z, demo.scene_light.z, 5e-7);
        for (int i = 0; i < kSphereCount; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(expected.spheres[i].x, demo.spheres[i].x, 5e-7);
            EXPECT_NEAR(expected.spheres[i].y, demo.spheres[i].y, 5e-7);
            EXPECT_NEAR(expected.spheres[i].z, demo.spheres[i].z, 5e-7);
        }
    }
}

TEST(AnimateScene, QuarterTurnAndUntouchedFields) {
    DEMO_STATE demo = start_demo();
    const DEMO_STATE before = demo;
    animate_scene(90, demo.spheres, &demo.scene_light);
    EXPECT_NEAR(0, demo.spheres[1].x, 5e-7);
    EXPECT_NEAR(0, demo.spheres[1].y, 5e-7);
    EXPECT_NEAR(17, demo.spheres[1].z, 5e-7);
    EXPECT_NEAR(2, demo.spheres[4].y, 5e-7);
    EXPECT_NEAR(17, demo.spheres[4].z, 5e-7);
    EXPECT_NEAR(-4.5, demo.spheres[2].x, 5e-7);
    EXPECT_NEAR(0.7, demo.spheres[2].y, 5e-7);
    EXPECT_NEAR(2, demo.spheres[5].x, 5e-7);
    EXPECT_NEAR(-3.6, demo.spheres[5].y, 5e-7);
    EXPECT_NEAR(10, demo.spheres[5].z, 5e-7);
    // Radii, colours, the fixed coordinates and the light's intensity stay as laid out.
    for (int i = 0; i < kSphereCount; ++i) {
        EXPECT_EQ(before.spheres[i].radius, demo.spheres[i].radius);
        EXPECT_EQ(before.spheres[i].color.r, demo.spheres[i].color.r);
        EXPECT_EQ(before.spheres[i].color.b, demo.spheres[i].color.b);
    }
    EXPECT_EQ(0, demo.spheres[0].x);
    EXPECT_EQ(10, demo.spheres[0].z);
    EXPECT_EQ(30, demo.scene_light.x);
    EXPECT_EQ(10, demo.scene_light.z);
    EXPECT_EQ(100, demo.scene_light.intensity);
}

TEST(AdvanceFrame, CountersStartAtOneAndWrap) {
    DEMO_STATE demo = start_demo();
    EXPECT_EQ(27552, demo.scroll_period);
    struct Counters {
        int frame, angle, scroll_offset;
    };
    const Counters expected[] = {
        {1, 1, 4},        {2, 2, 8},      {359, 359, 1436},  {360, 0, 1440}, {361, 1, 1444},
        {719, 359, 2876}, {720, 0, 2880}, {6887, 47, 27548}, {6888, 48, 0},  {6889, 49, 4},
    };
    int frame = 0;
    for (const Counters& counters : expected) {
        while (frame < counters.frame) {
            advance_frame(&demo);
            ++frame;
        }
        EXPECT_EQ(counters.angle, demo.frame_angle) << "frame " << frame;
        EXPECT_EQ(counters.scroll_offset, demo.scroll_offset) << "frame " << frame;
    }
}
