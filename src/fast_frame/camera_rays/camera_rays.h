// The camera rays' kernels. Included inside the target's namespace after target_lanes.h.
#pragma once

#include "struck_pixels.h"

static_assert(kRunPixels % kLaneCount == 0, "runs of whole vectors");

// Per sphere, as bits, the runs of raster row `row` whose rays may meet it; the rays of every
// other run surely miss it (miss_verdict.h).
void find_candidates(const FRAME_SHADING& s, const CHAINED_ROWS& chained, int row,
                     unsigned runs_of_sphere[kSphereCount]);

// The camera rays of raster row `row`, as ray_color casts them, each against the spheres its run
// may meet only, in order. Lists the pixels whose ray meets a sphere in `struck`.
void cast_camera_rays(const FRAME_SHADING& s, const CHAINED_ROWS& chained, int row,
                      const unsigned runs_of_sphere[kSphereCount], STRUCK_PIXELS* struck);
