/*
 * Finds what a ray sees: ray_color tries every sphere, keeps the nearest hit, then sends a second
 * ray from there towards the light to choose between lit and shadowed colour. Both rays go through
 * intersect_ray_sphere, which relies on unit directions.
 */
#include "raycast.h"

// From (0, 0, 0) along z to a sphere of radius 1 at (0, 0, 10): b = -20, q = 99, d = 4, roots 11
// and 9, so the point is (0, 0, 9) and `exists` is 2.
EX_POINT intersect_ray_sphere(const RAY* ray, const SPHERE* sphere) {
    const EX_POINT miss = {0, 0, 0, 0};
    double ox = ray->x - sphere->x;
    double oy = ray->y - sphere->y;
    double oz = ray->z - sphere->z;
    double b = quadratic_b(ox, oy, oz, ray->dx, ray->dy, ray->dz);
    double d = discriminant(b, quadratic_q(ox, oy, oz, sphere->radius * sphere->radius));
    if (!(d > kRootThreshold)) return miss; // also a NaN discriminant

    bool equal, usable;
    double t = choose_root(b, d, &equal, &usable);
    if (!usable) return miss;
    return {ray->x + t * ray->dx, ray->y + t * ray->dy, ray->z + t * ray->dz, equal ? 1 : 2};
}

namespace {

LIGHT light_of(int intensity) {
    LIGHT l = {};
    l.intensity = intensity;
    return l;
}

} // namespace

RGB lit_color(RGB color, const LIGHT* scene_light) {
    return light(color, *scene_light, light_of(kAmbientIntensity));
}

RGB shadowed_color(RGB color) { return light(color, light_of(0), light_of(kAmbientIntensity)); }

RGB ray_color(const RAY* ray, const SPHERE* spheres, int count, const LIGHT* scene_light,
              int /*unused*/) {
    // Distances are measured from this point, not from the ray's start, so rays are expected to
    // start here.
    const EX_POINT reference = {0, 0, 0, 0};

    double best_distance = kNoHitDistance;
    SPHERE nearest = {};
    EX_POINT hit = {};
    for (int i = 0; i < count; ++i) {
        EX_POINT p = intersect_ray_sphere(ray, &spheres[i]);
        if (!p.exists) continue;
        double distance = point_distance(reference, p);
        // Strictly less: of two equally distant spheres the earlier in the array wins.
        if (distance < best_distance) {
            best_distance = distance;
            nearest = spheres[i];
            hit = p;
        }
    }
    // With no hit the distance is still 65535, which fails this test too.
    if (!(best_distance < kFarthestShaded)) return {0, 0, 0};

    // The shadow ray starts exactly on the surface; only the root threshold keeps it from
    // meeting that surface at its own start, which is what shades a sphere's far side.
    RAY shadow = {hit.x,
                  hit.y,
                  hit.z,
                  scene_light->x - hit.x,
                  scene_light->y - hit.y,
                  scene_light->z - hit.z};
    normalize_ray(&shadow);
    for (int i = 0; i < count; ++i) {
        if (intersect_ray_sphere(&shadow, &spheres[i]).exists) return shadowed_color(nearest.color);
    }
    return lit_color(nearest.color, scene_light);
}
