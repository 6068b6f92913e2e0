// Shading rows from their chained camera directions, and this target's table of kernels.
#include "target.h"

#include "kernels.h"
#include "raycast.h"

// Turns chained camera directions into finished pixels, a row at a time, for one instruction set.
// Each row's struck pixels pass from the camera rays through the shadow rays to the colouring, and
// callers enter through the table of kernels.
RAYDEMO_TARGET_BEGIN
namespace raydemo::RAYDEMO_TARGET {
#include "target_lanes.h"

#include "camera_rays.h"
#include "chain_batch.h"
#include "color_row.h"
#include "shadow_rays.h"

namespace {

void shade_row(const FRAME_SHADING& s, const CHAINED_ROWS& chained, int row, std::uint32_t* out) {
    // Starts unset, so find_candidates has to fill it before the camera rays read it.
    unsigned runs_of_sphere[kSphereCount];
    find_candidates(s, chained, row, runs_of_sphere);
    STRUCK_PIXELS struck;
    cast_camera_rays(s, chained, row, runs_of_sphere, &struck);
    cast_shadow_rays(s, &struck);
    color_row(s, row_y(row), struck, out);
}

void shade_rows(const FRAME_SHADING& shading, const CHAINED_ROWS& chained, FRAME_TARGET target,
                int first, int end) {
    for (int row = first; row < end; ++row) {
        // The pitch is in bytes and a pixel takes four, so with a pitch of 2560 screen row 2
        // starts at pixel 1280.
        std::uint32_t* out = target.pixels + row_y(row) * target.pitch / 4;
        shade_row(shading, chained, row, out);
    }
}

} // namespace

const FAST_KERNELS kernels = {RAYDEMO_TARGET_NAME, RAYDEMO_TARGET_EXTENSIONS, kLaneCount,
                              kSegmentsPerBatch,   chain_segment_batch,       shade_rows};

} // namespace raydemo::RAYDEMO_TARGET
RAYDEMO_TARGET_END
