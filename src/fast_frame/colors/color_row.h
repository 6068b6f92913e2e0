// The colouring's kernel. Included inside the target's namespace after target_lanes.h.
#pragma once

#include "struck_pixels.h"

// rasterbar_color, scroller_invert and the packing for screen row y, given its struck pixels;
// every other pixel's shade is black.
void color_row(const FRAME_SHADING& s, int y, const STRUCK_PIXELS& struck, std::uint32_t* out);
