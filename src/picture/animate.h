// Per-frame motion of the light and the seven spheres.
#pragma once

#include "demo.h"

// Writes this frame's positions into the seven spheres and the light. The scene depends on
// frame_angle (0 to 359) alone and so repeats every 360 frames.
void animate_scene(int frame_angle, SPHERE spheres[kSphereCount], LIGHT* scene_light);
