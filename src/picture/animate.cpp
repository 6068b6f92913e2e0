#include "animate.h"

#include <cmath>

namespace {

// Deliberately not the full-precision constant: the paths are defined with this one.
constexpr double kPi = 3.14159265;

} // namespace

void animate_scene(int frame_angle, SPHERE spheres[kSphereCount], LIGHT* scene_light) {
    double a = frame_angle;
    double t1 = ((a * kPi) / 180) * 8; // 8a degrees: 45 frames a turn
    double t2 = ((a + a) * kPi) / 360; // a degrees: 360 frames
    double t3 = ((a * 4) * kPi) / 360; // 2a degrees: 180 frames
    double t4 = ((8 * a) * kPi) / 360; // 4a degrees: 90 frames
    double sin1 = std::sin(t1), cos1 = std::cos(t1);
    double sin2 = std::sin(t2), cos2 = std::cos(t2);
    double sin3 = std::sin(t3), cos3 = std::cos(t3);
    double sin4 = std::sin(t4), cos4 = std::cos(t4);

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
