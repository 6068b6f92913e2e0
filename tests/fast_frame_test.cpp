// The blocker cones against the definition's shadow test.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "blocker_cones.h"
#include "frame_support.h"
#include "geometry.h"
#include "raycast.h"

namespace raydemo {

TEST(BlockerCones, EverySphereThatBlocksAShadowRayIsAPossibleBlocker) {
    // Lines from the light that only just pass through a sphere j, by an angle from 1e-12 to
    // 1e-3 rad inside its cone, on either side of the light; a small sphere i on each line, so
    // that its hit points' shadow rays run along it. Wherever the definition finds j blocking
    // such a ray, j must be among i's possible blockers.
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> unit(0, 1);
    int blocked = 0;
    for (int n = 0; n < 20000; ++n) {
        DEMO_STATE demo = start_demo();
        const VECTOR light = {40 * unit(random) - 20, 40 * unit(random) - 20, 40 * unit(random)};
        demo.scene_light.x = light.x, demo.scene_light.y = light.y, demo.scene_light.z = light.z;
        const VECTOR axis = random_direction(&random);
        const double distance_j = 1 + 30 * unit(random), radius_j = distance_j * unit(random);
        const VECTOR center_j = plus(light, scaled(axis, distance_j));
        const double inside = std::pow(10.0, -12 + 9 * unit(random));
        const double angle = std::asin(radius_j / distance_j) - inside;
        if (!(angle > 0)) continue;
        VECTOR line = plus(scaled(axis, std::cos(angle)),
                           scaled(across(axis, random_direction(&random)), std::sin(angle)));
        if (random() % 2) line = scaled(line, -1); // sphere j beyond the light
        const double distance_i = 0.5 + 40 * unit(random), radius_i = distance_i * 1e-6;
        const VECTOR center_i = plus(light, scaled(line, distance_i));
        demo.spheres[0] = {center_i.x, center_i.y, center_i.z, radius_i, {255, 0, 0}};
        demo.spheres[1] = {center_j.x, center_j.y, center_j.z, radius_j, {0, 0, 255}};
        for (int k = 2; k < kSphereCount; ++k)
            demo.spheres[k] = {1e6 * k, 0, 0, 1, {}};
        unsigned blockers[kSphereCount];
        find_blockers(demo.spheres, demo.scene_light, blockers);
        // Sphere i's points nearest to and farthest from the light, on the line.
        for (double side : {-1.0, 1.0}) {
            const VECTOR hit = plus(light, scaled(line, distance_i + side * radius_i));
            RAY shadow = {hit.x, hit.y, hit.z, 0, 0, 0};
            towards_light(light.x, light.y, light.z, hit.x, hit.y, hit.z, &shadow.dx, &shadow.dy,
                          &shadow.dz);
            if (!intersect_ray_sphere(&shadow, &demo.spheres[1]).exists) continue;
            ++blocked;
            ASSERT_TRUE(blockers[0] >> 1 & 1)
                << "case " << n << ": " << inside << " rad inside the cone of sphere 1";
        }
    }
    EXPECT_GT(blocked, 5000);
}

TEST(BlockerCones, ShadowRaysAtTheEdgesOfTwoCones) {
    // Seen from the light, the cones of two spheres i and j that touch: a line from the light
    // touches i at a point p and passes j at its cone's edge, one way or the other. The shadow ray
    // from p, a point on i, then runs along both cones' edges, where a sphere's possible blockers
    // are decided by no more than rounding; j's radius is found by bisection so that the ray only
    // just crosses j, by a discriminant just above the threshold. Wherever the definition finds j
    // blocking the ray, j must be among i's possible blockers. A margin on the cones too small for
    // the rounding of the hit points, the directions and asin and acos fails here.
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> unit(0, 1);
    int blocked = 0;
    for (int n = 0; n < 20000; ++n) {
        const VECTOR light = {40 * unit(random) - 20, 40 * unit(random) - 20, 40 * unit(random)};
        const VECTOR axis_i = random_direction(&random);
        const double distance_i = 5 + 40 * unit(random), radius_i = distance_i * unit(random);
        const double angle_i = std::asin(radius_i / distance_i);
        const VECTOR center_i = plus(light, scaled(axis_i, distance_i));
        // The line touches i at p, turned from i's axis by angle_i, and passes j turned on by
        // angle_j: either between the light and p, or beyond the light.
        const VECTOR turn = across(axis_i, random_direction(&random));
        const VECTOR line =
            plus(scaled(axis_i, std::cos(angle_i)), scaled(turn, std::sin(angle_i)));
        const VECTOR p = plus(light, scaled(line, distance_i * std::cos(angle_i)));
        const bool beyond = random() % 2;
        const double distance_j =
            (beyond ? 1 + 30 * unit(random)
                    : (0.2 + 0.6 * unit(random)) * dot(line, plus(p, scaled(light, -1))));
        const double sine_j = 0.05 + 0.85 * unit(random), angle_j = std::asin(sine_j);
        const VECTOR onwards = across(line, turn);
        VECTOR axis_j = plus(scaled(line, std::cos(angle_j)), scaled(onwards, std::sin(angle_j)));
        if (beyond) axis_j = scaled(axis_j, -1);
        const VECTOR center_j = plus(light, scaled(axis_j, distance_j));
        RAY shadow = {p.x, p.y, p.z, 0, 0, 0};
        towards_light(light.x, light.y, light.z, p.x, p.y, p.z, &shadow.dx, &shadow.dy, &shadow.dz);
        auto sphere_j = [&](double radius) {
            return SPHERE{center_j.x, center_j.y, center_j.z, radius, {0, 0, 255}};
        };
        auto crosses = [&](double radius) {
            const SPHERE j = sphere_j(radius);
            const double ox = shadow.x - j.x, oy = shadow.y - j.y, oz = shadow.z - j.z;
            const double b = quadratic_b(ox, oy, oz, shadow.dx, shadow.dy, shadow.dz);
            return crosses_sphere(discriminant(b, quadratic_q(ox, oy, oz, radius * radius)));
        };
        const double radius_j = distance_j * sine_j;
        if (!crosses(radius_j * 1.001) || crosses(radius_j * 0.999)) continue;
        DEMO_STATE demo = start_demo();
        demo.scene_light.x = light.x, demo.scene_light.y = light.y, demo.scene_light.z = light.z;
        demo.spheres[0] = {center_i.x, center_i.y, center_i.z, radius_i, {255, 0, 0}};
        demo.spheres[1] = sphere_j(first_turned(radius_j * 0.999, radius_j * 1.001, crosses));
        for (int k = 2; k < kSphereCount; ++k)
            demo.spheres[k] = {1e6 * k, 0, 0, 1, {}};
        if (!intersect_ray_sphere(&shadow, &demo.spheres[1]).exists) continue;
        ++blocked;
        unsigned blockers[kSphereCount];
        find_blockers(demo.spheres, demo.scene_light, blockers);
        ASSERT_TRUE(blockers[0] >> 1 & 1) << "case " << n << (beyond ? ", beyond the light" : "");
    }
    EXPECT_GT(blocked, 10000);
}

} // namespace raydemo
