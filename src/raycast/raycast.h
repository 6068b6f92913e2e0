// Ray/sphere intersection and the colour seen along a ray.
#pragma once

#include "lanes.h"
#include "records.h"

// A discriminant or root must be strictly above this to count.
constexpr double kRootThreshold = 1e-12;
// ray_color's starting best distance, and the distance a hit must be below to be shaded.
constexpr double kNoHitDistance = 65535.0;
constexpr double kFarthestShaded = 65534.0;
// The ambient light's intensity: a shadowed colour keeps 15 %.
constexpr int kAmbientIntensity = 15;

// The steps of intersect_ray_sphere, written once for a double and for doubles in lanes, so that
// the fast frame path computes exactly what the definition computes. (ox, oy, oz) is the ray's
// origin minus the sphere's centre, (dx, dy, dz) the ray's unit direction; the quadratic's leading
// coefficient, the direction's squared length, is taken as 1.
template <class Real>
inline Real quadratic_b(Real ox, Real oy, Real oz, Real dx, Real dy, Real dz) {
    return 2 * (ox * dx + oy * dy + oz * dz);
}
template <class Real> inline Real quadratic_q(Real ox, Real oy, Real oz, double radius_squared) {
    return (ox * ox + oy * oy + oz * oz) - radius_squared;
}
template <class Real> inline Real discriminant(Real b, Real q) { return b * b - 4 * q; }

// The root that is taken, given b and a discriminant above the threshold. `equal`: the two roots
// compare equal, and that root is taken untested. `usable`: some root is taken, the equal one or
// the nearer usable one of two distinct roots.
template <class Real, class Flag>
inline Real choose_root(Real b, Real d, Flag* equal, Flag* usable) {
    Real s = square_root(d);
    Real t1 = (s - b) * 0.5; // the larger root
    Real t2 = (-b - s) * 0.5;
    Flag nearer_usable = t2 > kRootThreshold;
    *equal = t1 == t2;
    *usable = *equal | nearer_usable | (t1 > kRootThreshold);
    return select(*equal, t1, select(nearer_usable, t2, t1));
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
