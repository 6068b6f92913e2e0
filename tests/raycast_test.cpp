#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "raycast.h"
#include "test_support.h"

namespace raydemo {

TEST(Blend, TruncatesTowardZero) {
    expect_rgb({1, 2, 3}, blend({1, 2, 3}, {2, 3, 4}));
    expect_rgb({-1, 0, 0}, blend({-3, 0, 0}, {0, 0, 0}));
    expect_rgb({85, 85, 85}, blend3({255, 0, 0}, {0, 255, 0}, {0, 0, 255}));
    expect_rgb({-1, 0, 0}, blend3({-5, 0, 0}, {0, 0, 0}, {0, 0, 0}));
}

TEST(Light, ScalesByAFloatFactorAndTruncates) {
    struct CASE {
        RGB color;
        int first, second;
        RGB expected;
    };
    const CASE cases[] = {
        {{100, 100, 100}, 20, 15, {34, 34, 34}}, // 0.35f is just below 0.35
        {{255, 255, 255}, 0, 15, {38, 38, 38}},
        {{255, 255, 255}, 70, 15, {216, 216, 216}},
        {{255, 255, 255}, 100, 15, {255, 255, 255}}, // factor limited to 1
        {{255, 255, 255}, 50, 15, {165, 165, 165}},  // 0.65f
        {{200, 128, 13}, 0, 15, {30, 19, 1}},
        {{6, 100, 0}, 0, 15, {0, 15, 0}},
        {{255, 40, 7}, 0, 0, {0, 0, 0}},
        {{255, 0, 0}, -10, 0, {-25, 0, 0}}, // no lower bound
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " + " << c.second);
        expect_rgb(c.expected,
                   light(c.color, LIGHT{0, 0, 0, {}, c.first}, LIGHT{0, 0, 0, {}, c.second}));
    }
}

TEST(NormalizeRay, ScalesTheDirectionOnly) {
    RAY ray = {1, 2, 3, 3, 4, 0};
    normalize_ray(&ray);
    EXPECT_EQ(1, ray.x);
    EXPECT_EQ(2, ray.y);
    EXPECT_EQ(3, ray.z);
    EXPECT_DOUBLE_EQ(0.6, ray.dx);
    EXPECT_DOUBLE_EQ(0.8, ray.dy);
    EXPECT_EQ(0, ray.dz);

    RAY zero = {0, 0, 0, 0, 0, 0};
    normalize_ray(&zero);
    EXPECT_TRUE(std::isnan(zero.dx) && std::isnan(zero.dy) && std::isnan(zero.dz));

    // The same length between two points, whichever comes first and whatever they say of
    // themselves: a hit's distance does not hang on its kind.
    EXPECT_EQ(13, point_distance({0, 0, 0, 0}, {3, 4, 12, 2}));
    EXPECT_EQ(13, point_distance({3, 4, 12, 1}, {0, 0, 0, 0}));
    EXPECT_EQ(13, point_distance({-1, -2, -3, 0}, {-4, -6, -15, 0}));
}

TEST(IntersectRaySphere, RootsAndMisses) {
    struct CASE {
        const char* what;
        RAY ray;
        SPHERE sphere;
        EX_POINT expected;
        double tolerance; // of the point's z
    };
    const RAY along_z = {0, 0, 0, 0, 0, 1};
    const CASE cases[] = {
        {"ahead", along_z, {0, 0, 10, 2, {}}, {0, 0, 8, 2}, 0},
        {"origin inside", along_z, {0, 0, 0, 5, {}}, {0, 0, 5, 2}, 0},
        {"behind", along_z, {0, 0, -10, 2, {}}, {0, 0, 0, 0}, 0},
        {"grazing", along_z, {2, 0, 10, 2, {}}, {0, 0, 0, 0}, 0},
        // Origin on the surface: roots 0 and 4, the root at the origin is not usable.
        {"starts on surface", along_z, {0, 0, 2, 2, {}}, {0, 0, 4, 2}, 0},
        // Roots 0 and -4: neither usable.
        {"leaves at origin", along_z, {0, 0, -2, 2, {}}, {0, 0, 0, 0}, 0},
        // A unit sphere whose near side lies t0 ahead of the origin: roots t0 and t0 + 2. The
        // near root counts only above the threshold, 1e-12.
        {"near root just past the threshold",
         along_z,
         {0, 0, 1 + 1e-9, 1, {}},
         {0, 0, 1e-9, 2},
         1e-12},
        {"near root within the threshold", along_z, {0, 0, 1 + 1e-13, 1, {}}, {0, 0, 2, 2}, 1e-9},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        EX_POINT p = intersect_ray_sphere(&c.ray, &c.sphere);
        EXPECT_EQ(c.expected.exists, p.exists);
        EXPECT_EQ(c.expected.x, p.x);
        EXPECT_EQ(c.expected.y, p.y);
        EXPECT_NEAR(c.expected.z, p.z, c.tolerance);
    }
}

namespace {

const SPHERE kRedAtTen = {0, 0, 10, 2, {255, 0, 0}};
const RAY kAlongZ = {0, 0, 0, 0, 0, 1};

LIGHT light_at(double x, double y, double z, int intensity) {
    LIGHT l = {};
    l.x = x;
    l.y = y;
    l.z = z;
    l.intensity = intensity;
    return l;
}

} // namespace

TEST(RayColor, ShadingCases) {
    struct CASE {
        const char* what;
        std::vector<SPHERE> spheres;
        LIGHT light;
        RGB expected;
    };
    const CASE cases[] = {
        {"nothing hit", {{0, 5, 10, 1, {255, 0, 0}}}, light_at(0, 0, -10, 100), {0, 0, 0}},
        {"no spheres", {}, light_at(0, 0, -10, 100), {0, 0, 0}},
        {"lit side", {kRedAtTen}, light_at(0, 0, -10, 100), {255, 0, 0}},
        {"self-shadowed far side", {kRedAtTen}, light_at(0, 0, 30, 100), {38, 0, 0}},
        {"blocker beyond the light",
         {kRedAtTen, {0, 0, -20, 2, {0, 0, 255}}},
         light_at(0, 0, -10, 100),
         {38, 0, 0}},
        {"weaker light", {kRedAtTen}, light_at(0, 0, -10, 50), {165, 0, 0}},
        {"nearest of two",
         {{0, 0, 20, 2, {0, 0, 255}}, kRedAtTen},
         light_at(0, 0, -10, 100),
         {255, 0, 0}},
        {"equal distance keeps the lower index",
         {{0, 0, 10, 2, {0, 255, 0}}, kRedAtTen},
         light_at(0, 0, -10, 100),
         {0, 255, 0}},
        // Hits at distance 65534 and beyond are not shaded, even below 65535.
        {"at the cut-off", {{0, 0, 65536, 2, {255, 0, 0}}}, light_at(0, 0, 0, 100), {0, 0, 0}},
        {"just inside the cut-off",
         {{0, 0, 65535.5, 2, {255, 0, 0}}},
         light_at(0, 0, 0, 100),
         {255, 0, 0}},
        // The shadow direction is 0 / 0: NaN everywhere, which no sphere reports as a hit.
        {"light on the hit point", {kRedAtTen}, light_at(0, 0, 8, 100), {255, 0, 0}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        RGB color =
            ray_color(&kAlongZ, c.spheres.data(), static_cast<int>(c.spheres.size()), &c.light, 0);
        expect_rgb(c.expected, color);
    }
}

} // namespace raydemo
