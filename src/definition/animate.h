// Per-frame motion of the light and the seven spheres.
#pragma once

#include "demo.h"

namespace raydemo {

// The four angles of a frame, in radians, formed as the paths are defined: t1 turns 8 degrees a
// frame, t2 1, t3 2 and t4 4.
struct CYCLE_ANGLES {
    double t1, t2, t3, t4;
};
CYCLE_ANGLES cycle_angles(int frame_angle);

// Writes this frame's positions into the seven spheres and the light. The scene depends on
// frame_angle (0 to 359) alone and so repeats every 360 frames.
void animate_scene(int frame_angle, SPHERE spheres[kSphereCount], LIGHT* scene_light);

} // namespace raydemo
