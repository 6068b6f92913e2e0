#include "blocker_cones.h"

#include <algorithm>
#include <cmath>

#include "raycast.h"

namespace raydemo {

namespace {

constexpr double kHalfTurn = 3.14159265358979323846;
static_assert(kSphereCount <= 32, "sets of spheres are bits of an unsigned int");

} // namespace

// Every shadow ray lies on a line through the light, and a sphere blocks it only if that line
// passes within (rounding aside) its radius of its centre: seen from the light, along the
// sphere's cone, one way or the other, since spheres beyond the light block too. A hit point lies
// on its own sphere, so its ray runs within that sphere's cone. Two cones further apart than their
// half-angles share no line. kConeMargin, added to every half-angle, is far above what rounding of
// the hit points, the shadow directions and asin and acos themselves can move a line or a cone.
// A light inside a sphere, or anything NaN, leaves every sphere as a possible blocker.
void find_blockers(const SPHERE spheres[kSphereCount], const LIGHT& light,
                   unsigned blockers[kSphereCount]) {
    double axis[kSphereCount][3], half_angle[kSphereCount];
    for (int i = 0; i < kSphereCount; ++i) {
        const SPHERE& sphere = spheres[i];
        double ax = sphere.x - light.x, ay = sphere.y - light.y, az = sphere.z - light.z;
        double distance = vector_length(ax, ay, az);
        axis[i][0] = ax / distance;
        axis[i][1] = ay / distance;
        axis[i][2] = az / distance;
        double sine = std::fabs(sphere.radius) / distance;
        half_angle[i] = sine < 1 ? std::asin(sine) + kConeMargin : kHalfTurn;
    }
    for (int i = 0; i < kSphereCount; ++i) {
        blockers[i] = 1u << i;
        for (int j = 0; j < kSphereCount; ++j) {
            double cosine =
                axis[i][0] * axis[j][0] + axis[i][1] * axis[j][1] + axis[i][2] * axis[j][2];
            double apart = std::acos(std::min(1.0, std::fabs(cosine)));
            if (!(apart > half_angle[i] + half_angle[j])) blockers[i] |= 1u << j;
        }
    }
}

} // namespace raydemo
