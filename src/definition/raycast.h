// Ray/sphere intersection and the colour seen along a ray.
#pragma once

#include <cmath>

#include "records.h"

namespace raydemo {

// A discriminant or root must be strictly above this to count.
constexpr double kRootThreshold = 1e-12;
// ray_color's starting best distance, and the distance a hit must be below to be shaded.
constexpr double kNoHitDistance = 65535.0;
constexpr double kFarthestShaded = 65534.0;
// The ambient light's intensity: a shadowed colour keeps 15 %.
constexpr int kAmbientIntensity = 15;

#include "ray_steps.h"

// What ray_color finds along a ray, and so the only shades it gives: black where no sphere is
// hit, or the nearest sphere's colour lit by the scene light and the ambient light, or in shadow,
// by the ambient light alone. The fast frame colours every pixel by one of these three.
enum SHADING { kNothingHit, kLit, kInShadow };
RGB shade(SHADING shading, RGB sphere_color, const LIGHT* scene_light);

// The ray's direction must be of unit length. `exists` is 1 when both roots compare equal,
// 2 when the nearer usable of two distinct roots was taken, 0 for a miss (point 0, 0, 0).
EX_POINT intersect_ray_sphere(const RAY* ray, const SPHERE* sphere);

// The nearest sphere's colour, lit or in shadow, or black when nothing is hit.
// `unused` is not read.
RGB ray_color(const RAY* ray, const SPHERE* spheres, int count, const LIGHT* scene_light,
              int unused);

} // namespace raydemo
