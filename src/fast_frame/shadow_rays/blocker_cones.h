// The shadow rays' first shortcut: which spheres can block a shadow ray from a point on each
// sphere, known from cones seen from the light (blocker_cones.cpp says how), so that a shadow ray
// is tested against those alone. Exact: a sphere left out never blocks such a ray in the
// definition's shadow test (tests/fast_frame_test.cpp holds it to it at the cones' edges).
#pragma once

#include "demo.h"
#include "records.h"

namespace raydemo {

// Added to every cone's half-angle, in radians.
constexpr double kConeMargin = 1e-6;

// For each sphere, as bits, the spheres that can block a shadow ray from a point on it.
void find_blockers(const SPHERE spheres[kSphereCount], const LIGHT& light,
                   unsigned blockers[kSphereCount]);

} // namespace raydemo
