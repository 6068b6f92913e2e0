// The shortcuts' verdicts (miss_verdict.h, root_verdicts.h), in each target's lanes, against the
// exact definition: a ray said surely to miss a sphere must miss it, and a root said surely usable
// or unusable must be so, on random rays and on rays built to graze a sphere, where a verdict that
// is not exact fails first.
#include "target.h"

#include <cmath>
#include <random>
#include <vector>

#include "geometry.h"
#include "raycast.h"
#include "target_test.h"

namespace raydemo {

namespace {

// A camera ray as the direction chain makes it: (px, py, z) normalised as normalize_ray does.
struct CAMERA_RAY {
    double px, py, z;
    double ux, uy, uz, length;
};

CAMERA_RAY camera_ray(double px, double py, double z) {
    CAMERA_RAY ray = {px, py, z, px, py, z, 0};
    ray.length = normalize_z(px * px + py * py, &ray.uz);
    normalize_xy(ray.length, &ray.ux, &ray.uy);
    return ray;
}

// The discriminant that intersect_ray_sphere computes for the ray from `camera` against `sphere`.
double camera_discriminant(const RAY& camera, const CAMERA_RAY& ray, const SPHERE& sphere) {
    double ox = camera.x - sphere.x, oy = camera.y - sphere.y, oz = camera.z - sphere.z;
    double b = quadratic_b(ox, oy, oz, ray.ux, ray.uy, ray.uz);
    return discriminant(b, quadratic_q(ox, oy, oz, sphere.radius * sphere.radius));
}

// A scene of one sphere of interest, sphere 0, for make_frame_shading.
DEMO_STATE with_sphere(const RAY& camera, const SPHERE& sphere) {
    DEMO_STATE demo = start_demo();
    demo.camera_ray = camera;
    demo.spheres[0] = sphere;
    return demo;
}

// A root's verdict as the definition reaches it, for a discriminant that crosses.
bool usable_root(double b, double q) {
    bool equal, usable;
    choose_root(b, discriminant(b, q), &equal, &usable);
    return usable;
}

} // namespace

} // namespace raydemo

RAYDEMO_TARGET_BEGIN
namespace raydemo::RAYDEMO_TARGET {
#include "target_lanes.h"

#include "miss_verdict.h"
#include "root_verdicts.h"

namespace {

// kLaneCount runs of one ray each, in lanes, and the verdict on each run.
unsigned misses_of(const FRAME_SHADING& shading, const CAMERA_RAY* rays) {
    double px[kLaneCount], z[kLaneCount], length_squared[kLaneCount];
    for (int l = 0; l < kLaneCount; ++l) {
        px[l] = rays[l].px;
        z[l] = rays[l].z;
        length_squared[l] = rays[l].length * rays[l].length;
    }
    const RAY_BOUNDS<LANES> bounds = {load_lanes(px), load_lanes(px), load_lanes(z), load_lanes(z),
                                      load_lanes(length_squared)};
    return lane_bits(misses_surely(shading, 0, bounds, rays[0].py));
}

} // namespace

void Verdicts_RaysSaidToMissASphereMissIt() {
    std::mt19937_64 random(99);
    std::uniform_real_distribution<double> unit(0, 1);
    int grazing = 0, misses_said = 0;
    for (int scene = 0; scene < 3000; ++scene) {
        const RAY camera = {unit(random) - 0.5, unit(random) - 0.5, unit(random) - 0.5, 0, 0, 1};
        // One row of rays, as the screen's rows are.
        const double py = unit(random) - 0.5;
        CAMERA_RAY rays[kLaneCount];
        for (CAMERA_RAY& ray : rays)
            ray = camera_ray(1.4 * unit(random) - 0.7, py, 0.3 + 0.7 * unit(random));
        // A sphere that the first ray grazes, meets or misses, by a relative margin from 1e-16
        // to 1 either way; the other rays pass it at other distances.
        const CAMERA_RAY& aim = rays[0];
        const VECTOR off_aim = across({aim.ux, aim.uy, aim.uz}, random_direction(&random));
        const double nx = off_aim.x, ny = off_aim.y, nz = off_aim.z;
        const double ahead = 1 + 40 * unit(random), off = 0.05 + 5 * unit(random);
        const double margin = std::pow(10.0, -16 * unit(random)) * (random() % 2 ? 1 : -1);
        const SPHERE sphere = {camera.x + ahead * aim.ux + off * nx,
                               camera.y + ahead * aim.uy + off * ny,
                               camera.z + ahead * aim.uz + off * nz,
                               off * (1 + margin),
                               {}};
        const FRAME_SHADING shading = make_frame_shading(with_sphere(camera, sphere), {});
        const unsigned misses = misses_of(shading, rays);
        for (int l = 0; l < kLaneCount; ++l) {
            const double d = camera_discriminant(camera, rays[l], sphere);
            grazing += l == 0 && std::fabs(d) < 1e-6;
            misses_said += misses >> l & 1;
            if (crosses_sphere(d)) {
                ASSERT_FALSE(misses >> l & 1)
                    << "scene " << scene << " lane " << l << ": discriminant " << d;
            }
        }
    }
    // Not a test that passes by saying nothing.
    EXPECT_GT(grazing, 300);
    EXPECT_GT(misses_said, 3000);
}

void Verdicts_RunsSaidToMissASphereMissIt() {
    // Bounds over runs of many rays, as find_candidates takes them: least and greatest z and
    // least squared length, and px at the ends.
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> unit(0, 1);
    const SCREEN_PLANE& plane = screen_plane();
    int misses_said = 0;
    for (int scene = 0; scene < 4000; ++scene) {
        const RAY camera = {0, 0, 0, 0, 0, 1};
        const int row = int(random() % kScreenHeight),
                  first = int(random() % kRowRuns) * kRunPixels;
        CAMERA_RAY rays[kRunPixels];
        double z_lo = INFINITY, z_hi = -INFINITY, squared_lo = INFINITY;
        // z near the chain's fixed point, as the chain hands it on, but as likely low or high at
        // either end of the run, so that the rays reach the corners of the run's bounds.
        const double middle_px = plane.dx[first + kRunPixels / 2], py = plane.dy[row];
        const double fixed_point = std::sqrt(1 - middle_px * middle_px - py * py);
        for (int p = 0; p < kRunPixels; ++p) {
            const double z = fixed_point + 0.05 * (unit(random) - 0.5);
            rays[p] = camera_ray(plane.dx[first + p], py, z);
            z_lo = std::fmin(z_lo, rays[p].z), z_hi = std::fmax(z_hi, rays[p].z);
            squared_lo = std::fmin(squared_lo, rays[p].length * rays[p].length);
        }
        // A sphere off one of the run's rays, to any side, or off one of the rays at the corners
        // of its bounds, outwards; of the radius at which the verdict turns, the greatest that
        // it still says the run misses: if any verdict is unsound there, it is there.
        const double px_lo = plane.dx[first], px_hi = plane.dx[first + kRunPixels - 1];
        const bool at_corner = random() % 2;
        const CAMERA_RAY aim = at_corner ? camera_ray(random() % 2 ? px_lo : px_hi, plane.dy[row],
                                                      random() % 2 ? z_lo : z_hi)
                                         : rays[random() % kRunPixels];
        const VECTOR aim_u = {aim.ux, aim.uy, aim.uz};
        const CAMERA_RAY& middle = rays[kRunPixels / 2];
        const VECTOR outwards = plus(aim_u, scaled({middle.ux, middle.uy, middle.uz}, -1));
        const VECTOR off_aim = across(aim_u, at_corner ? outwards : random_direction(&random));
        const double ahead = 2 + 30 * unit(random), off = 0.01 + 3 * unit(random);
        const VECTOR center = plus(scaled(aim_u, ahead), scaled(off_aim, off));
        const RAY_BOUNDS<LANES> bounds = {broadcast(px_lo), broadcast(px_hi), broadcast(z_lo),
                                          broadcast(z_hi), broadcast(squared_lo)};
        auto sphere_of = [&](double radius) {
            return SPHERE{center.x, center.y, center.z, radius, {}};
        };
        auto said_to_miss = [&](double radius) {
            const FRAME_SHADING shading =
                make_frame_shading(with_sphere(camera, sphere_of(radius)), {});
            return lane_bits(misses_surely(shading, 0, bounds, plane.dy[row])) != 0;
        };
        const double least = off * 1e-9;
        if (!said_to_miss(least)) continue;
        const SPHERE sphere = sphere_of(std::nextafter(
            first_turned(least, 2 * off, [&](double radius) { return !said_to_miss(radius); }),
            0.0));
        ASSERT_TRUE(said_to_miss(sphere.radius));
        ++misses_said;
        for (const CAMERA_RAY& ray : rays)
            ASSERT_FALSE(crosses_sphere(camera_discriminant(camera, ray, sphere)))
                << "scene " << scene << ": a run said to miss has a ray that crosses";
    }
    std::printf("%d of 4000 runs said to miss, at the verdict's edge\n", misses_said);
    EXPECT_GT(misses_said, 250);
}

void Verdicts_RootsSaidUsableOrUnusableAreSo() {
    // (b, q) as shadow rays give them, leaving a sphere's surface on either side, grazing
    // spheres, far from them and near them; and the ends of the ranges, where b * b overflows.
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<double> bs, qs;
    for (double b : {1e-300, 1e-8, 0.5, 999.0, 999.9999999, 1000.0, 1000.0000001, 2e4, 1e12, 1e154,
                     1.3407807929942596e154, 1e200, 1.7e308, double(INFINITY), double(NAN)})
        for (double sign : {1.0, -1.0})
            for (double q :
                 {0.0, -0.0, 1e-300, -1e-300, 1e-13, -1e-13, -2.4e-10, 1.0, -1.0, 0.25 * b * b,
                  0.25 * b * b * (1 - 1e-15), 1e300, -1e300, double(NAN)}) {
                bs.push_back(sign * b);
                qs.push_back(q);
            }
    for (int n = 0; n < 200000; ++n) {
        // A point on a unit sphere, up to rounding, and a direction out of it or into it.
        double b = (unit(random) - 0.5) * std::pow(10.0, 8 * unit(random) - 4);
        double q = (unit(random) - 0.5) * std::pow(10.0, -20 * unit(random));
        if (n % 4 == 0) q = 0.25 * b * b * (1 - std::pow(10.0, -16 * unit(random)));
        bs.push_back(b);
        qs.push_back(q);
    }
    for (int n = 0; n < 1000000; ++n) {
        // Across the bounds of the verdict of no usable root, two decades either side of each:
        // b from 1e-3 to 1e5 and -4 q from 1e-14 b to 1e-10 b, where the larger root may be above
        // the threshold by the rounding of s alone. A bound made looser shows here.
        const double b = std::pow(10.0, 8 * unit(random) - 3);
        bs.push_back(b);
        qs.push_back(-0.25e-12 * b * std::pow(10.0, 4 * unit(random) - 2));
    }
    while (bs.size() % kLaneCount)
        bs.push_back(1), qs.push_back(1);
    int usable_said = 0, unusable_said = 0;
    for (size_t i = 0; i < bs.size(); i += kLaneCount) {
        const LANES b = load_lanes(&bs[i]), q = load_lanes(&qs[i]);
        const unsigned usable = lane_bits(surely_usable(b));
        const unsigned unusable = lane_bits(surely_unusable(b, q));
        for (int l = 0; l < kLaneCount; ++l) {
            const double lb = bs[i + l], lq = qs[i + l];
            if (!crosses_sphere(discriminant(lb, lq))) continue;
            usable_said += usable >> l & 1, unusable_said += unusable >> l & 1;
            if (usable >> l & 1) {
                ASSERT_TRUE(usable_root(lb, lq)) << "b " << lb << " q " << lq;
            }
            if (unusable >> l & 1) {
                ASSERT_FALSE(usable_root(lb, lq)) << "b " << lb << " q " << lq;
            }
        }
    }
    EXPECT_GT(usable_said, 10000);
    EXPECT_GT(unusable_said, 10000);
}

void Verdicts_RootVerdictsTurnAtTheirBounds() {
    // Each bound of each verdict, met exactly and crossed by one ulp, with the verdict that must
    // be given there, and which the definition must bear out where it is sure.
    const double t = kRootThreshold, below = -2 * t;
    const double beyond_below = std::nextafter(below, -INFINITY);
    const double tiny = std::nextafter(0.0, 1.0), under_1e3 = std::nextafter(1e3, 0.0);
    // -4 q at the bound 1e-12 b, and q just inside it, for b = 1 and b = 999.
    const double q_at_1 = -0.25e-12, q_inside_1 = std::nextafter(q_at_1, 0.0);
    const double q_at_999 = -0.25e-12 * 999, q_inside_999 = std::nextafter(q_at_999, 0.0);
    const struct {
        double b, q;
        bool usable, unusable; // the verdicts wanted
    } cases[] = {
        {below, -1, false, false},        // b < -2 threshold: met
        {beyond_below, -1, true, false},  // and crossed
        {-1, -1, true, false},            // well inside
        {0.0, 1.0, false, false},         // 0 < b: met
        {-0.0, 1.0, false, false},        // from below
        {tiny, 1.0, false, true},         // crossed
        {1e3, 0.0, false, false},         // b < 1000: met
        {under_1e3, 0.0, false, true},    // crossed
        {1, q_at_1, false, false},        // 4 q > -1e-12 b: met
        {1, q_inside_1, false, true},     // crossed
        {999, q_at_999, false, false},    // met, where b is near its bound
        {999, q_inside_999, false, true}, // crossed
        {1, 1e300, false, true},          // well inside
        {double(NAN), 0, false, false},   // NaN: neither
        {1, double(NAN), false, false},   //
    };
    const unsigned every_lane = (1u << kLaneCount) - 1;
    for (const auto& edge : cases) {
        SCOPED_TRACE(testing::Message() << "b " << edge.b << " q " << edge.q);
        const unsigned usable = lane_bits(surely_usable(broadcast(edge.b)));
        const unsigned unusable = lane_bits(surely_unusable(broadcast(edge.b), broadcast(edge.q)));
        EXPECT_EQ(edge.usable ? every_lane : 0u, usable);
        EXPECT_EQ(edge.unusable ? every_lane : 0u, unusable);
        if (crosses_sphere(discriminant(edge.b, edge.q))) {
            if (edge.usable) {
                EXPECT_TRUE(usable_root(edge.b, edge.q));
            }
            if (edge.unusable) {
                EXPECT_FALSE(usable_root(edge.b, edge.q));
            }
        }
    }
}

} // namespace raydemo::RAYDEMO_TARGET
RAYDEMO_TARGET_END

RAYDEMO_TARGET_TEST(Verdicts, RaysSaidToMissASphereMissIt)
RAYDEMO_TARGET_TEST(Verdicts, RunsSaidToMissASphereMissIt)
RAYDEMO_TARGET_TEST(Verdicts, RootsSaidUsableOrUnusableAreSo)
RAYDEMO_TARGET_TEST(Verdicts, RootVerdictsTurnAtTheirBounds)
