// Ray/sphere intersection and the colour seen along a ray.
#pragma once

#include <cmath>

#include "records.h"

// A discriminant or root must be strictly above this to count.
constexpr double kRootThreshold = 1e-12;
// ray_color's starting best distance, and the distance a hit must be below to be shaded.
constexpr double kNoHitDistance = 65535.0;
constexpr double kFarthestShaded = 65534.0;
// The ambient light's intensity: a shadowed colour keeps 15 %.
constexpr int kAmbientIntensity = 15;

// Picks the root intersect_ray_sphere takes, given b and a discriminant d above the threshold:
// returns 1 when the two roots compare equal (taken untested), 2 when the nearer usable of two
// distinct roots was taken, 0 when neither is usable. Inline: it runs for every ray and sphere.
inline int pick_root(double b, double d, double* t) {
    double s = std::sqrt(d);
    double t1 = (s - b) * 0.5; // the larger root
    double t2 = (-b - s) * 0.5;
    if (t1 == t2) {
        *t = t1;
        return 1;
    }
    if (t2 > kRootThreshold) {
        *t = t2;
    } else if (t1 > kRootThreshold) {
        *t = t1;
    } else {
        return 0;
    }
    return 2;
}

// A sphere's colour as shaded: lit by the scene light plus the ambient light, or in shadow, by
// the ambient light alone.
RGB lit_color(RGB color, const LIGHT* scene_light);
RGB shadowed_color(RGB color);

// The ray's direction must be of unit length. `exists` is 1 when both roots compare equal,
// 2 when the nearer usable of two distinct roots was taken, 0 for a miss (point 0, 0, 0).
EX_POINT intersect_ray_sphere(const RAY* ray, const SPHERE* sphere);

// The nearest sphere's colour, lit or in shadow, or black when nothing is hit.
// `unused` is not read.
RGB ray_color(const RAY* ray, const SPHERE* spheres, int count, const LIGHT* scene_light,
              int unused);
