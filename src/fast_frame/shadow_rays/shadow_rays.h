// The shadow rays' kernel. Included inside the target's namespace after target_lanes.h.
#pragma once

#include "struck_pixels.h"

// ray_color's shadow test for every struck pixel of a row: whether some sphere blocks the ray
// from its hit point towards the light, into the pixels' keys. Fills the entries past the last
// first.
void cast_shadow_rays(const FRAME_SHADING& s, STRUCK_PIXELS* struck);
