#include "raycast.h"

namespace raydemo {

EX_POINT intersect_ray_sphere(const RAY* ray, const SPHERE* sphere) {
    const EX_POINT miss = {0, 0, 0, 0};
    double ox = ray->x - sphere->x;
    double oy = ray->y - sphere->y;
    double oz = ray->z - sphere->z;
    double b = quadratic_b(ox, oy, oz, ray->dx, ray->dy, ray->dz);
    double d = discriminant(b, quadratic_q(ox, oy, oz, sphere->radius * sphere->radius));
    if (!crosses_sphere(d)) return miss;

    bool equal, usable;
    double t = choose_root(b, d, &equal, &usable);
    if (!usable) return miss;
    return {along_ray(ray->x, t, ray->dx), along_ray(ray->y, t, ray->dy),
            along_ray(ray->z, t, ray->dz), equal ? 1 : 2};
}

namespace {

LIGHT light_of(int intensity) {
    LIGHT l = {};
    l.intensity = intensity;
    return l;
}

} // namespace

RGB shade(SHADING shading, RGB sphere_color, const LIGHT* scene_light) {
    switch (shading) {
    case kNothingHit:
        break;
    case kLit:
        return light(sphere_color, *scene_light, light_of(kAmbientIntensity));
    case kInShadow:
        return light(sphere_color, light_of(0), light_of(kAmbientIntensity));
    }
    return {0, 0, 0};
}

RGB ray_color(const RAY* ray, const SPHERE* spheres, int count, const LIGHT* scene_light,
              int /*unused*/) {
    const EX_POINT reference = {0, 0, 0, 0};

    // The fast frame leaves out the spheres that every ray of a run surely misses, by a bound
    // proved against these steps (src/fast_frame/camera_rays/miss_verdict.h): a change to how a
    // camera ray meets a sphere must be proved there again.
    double best_distance = kNoHitDistance;
    SPHERE nearest = {};
    EX_POINT hit = {};
    for (int i = 0; i < count; ++i) {
        EX_POINT p = intersect_ray_sphere(ray, &spheres[i]);
        if (!p.exists) continue;
        double distance = point_distance(reference, p);
        if (replaces_nearest(true, distance, best_distance)) {
            best_distance = distance;
            nearest = spheres[i];
            hit = p;
        }
    }
    if (!is_shaded(best_distance)) return shade(kNothingHit, nearest.color, scene_light);

    // The shadow ray starts exactly on the surface; only the root threshold keeps it from
    // meeting that surface at its own start, which is what shades a sphere's far side.
    //
    // The fast frame tests a shadow ray only against the spheres whose cones, seen from the
    // light, can hold it, and settles most roots without the square root: two shortcuts proved
    // against these steps (src/fast_frame/shadow_rays: blocker_cones.cpp, root_verdicts.h). A
    // change to the shadow ray, its start, its direction or what counts as blocking it must be
    // proved there again; the verdict and cone tests hold them to these steps.
    RAY shadow = {hit.x, hit.y, hit.z, 0, 0, 0};
    towards_light(scene_light->x, scene_light->y, scene_light->z, hit.x, hit.y, hit.z, &shadow.dx,
                  &shadow.dy, &shadow.dz);
    for (int i = 0; i < count; ++i) {
        if (intersect_ray_sphere(&shadow, &spheres[i]).exists)
            return shade(kInShadow, nearest.color, scene_light);
    }
    return shade(kLit, nearest.color, scene_light);
}

} // namespace raydemo
