#include "animate.h"

#include "trig.h"

namespace raydemo {

namespace {

// Deliberately not the full-precision constant: the paths are defined with this one.
constexpr double kPi = 3.14159265;

} // namespace

CYCLE_ANGLES cycle_angles(int frame_angle) {
    double a = frame_angle;
    return {
        ((a * kPi) / 180) * 8, // 8a degrees: 45 frames a turn
        ((a + a) * kPi) / 360, // a degrees: 360 frames
        ((a * 4) * kPi) / 360, // 2a degrees: 180 frames
        ((8 * a) * kPi) / 360, // 4a degrees: 90 frames
    };
}

void animate_scene(int frame_angle, SPHERE spheres[kSphereCount], LIGHT* scene_light) {
    const CYCLE_ANGLES t = cycle_angles(frame_angle);
    double sin1 = picture_sin(t.t1), cos1 = picture_cos(t.t1);
    double sin2 = picture_sin(t.t2), cos2 = picture_cos(t.t2);
    double sin3 = picture_sin(t.t3), cos3 = picture_cos(t.t3);
    double sin4 = picture_sin(t.t4), cos4 = picture_cos(t.t4);

    scene_light->y = cos1 * 10;
    spheres[0].y = sin1 * 0.5;

    spheres[1].z = sin2 * 7 + 10;
    spheres[1].x = cos2 * 7;
    spheres[1].y = cos2 * 2.5;

    spheres[2].z = 10 - sin3 * 4.5;
    spheres[2].x = cos3 * 4.5;
    spheres[2].y = cos3 * (-0.7);

    spheres[5].z = 10 - sin4 * 3.6;
    spheres[5].x = cos4 + cos4;
    spheres[5].y = cos4 * (-3.6);

    // The moons follow the centres their parents received just above.
    spheres[3].z = cos4 + spheres[2].z;
    spheres[3].x = cos4 + spheres[2].x;
    spheres[3].y = sin4 + spheres[2].y;

    spheres[4].z = (sin4 + sin4) + spheres[1].z;
    spheres[4].x = spheres[1].x;
    spheres[4].y = (cos4 + cos4) + spheres[1].y;

    spheres[6].z = cos4 + spheres[5].z;
    spheres[6].x = sin4 + spheres[5].x;
    spheres[6].y = spheres[5].y;
}

} // namespace raydemo
