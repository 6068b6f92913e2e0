// The hand-overs between the chain's segments, checked once a frame is drawn: a segment is only
// right if it entered with exactly the z its predecessor left (direction_chain.h).
#include <algorithm>

#include "raycast.h"
#include "renderer.h"

namespace raydemo {

// From the same z on, the chain and everything drawn from it are the same, so a segment chained
// again from the true z, in its batch's window, is drawn right, and kept right for the frames
// that follow.
double check_handovers(FAST_RENDERER* r) {
    bool missed[kMostBatches] = {};
    double dz = r->frame_dz;
    for (int k = 0; k < kSegments; ++k) {
        if (!same_bits(r->ends.entry_dz[k], dz)) {
            ++r->handovers_missed;
            missed[k / r->kernels->segments_per_batch] = true;
            const int first = segment_first_pixel(k), end = segment_first_pixel(k + 1);
            CHAINED_ROWS* window = r->windows[k / r->kernels->segments_per_batch].get();
            r->ends.exit_dz[k] = chain_pixels(window, first, end, dz);
            if (k == kSegments - 1) r->last_length = window->length[window->at(end - 1)];
            r->kernels->shade_rows(r->shading, *window, r->target, k * kSegmentRows,
                                   (k + 1) * kSegmentRows);
        }
        dz = r->ends.exit_dz[k];
    }
    for (int batch = 0; batch < r->batches; ++batch)
        if (missed[batch]) r->warm_up[batch] = std::min(2 * r->warm_up[batch], kLongestWarmUp);
    return dz;
}

void finish_camera(DEMO_STATE* demo, double last_length, double dz) {
    const SCREEN_PLANE& plane = screen_plane();
    demo->camera_ray.dx = plane.dx[kScreenWidth - 1];
    demo->camera_ray.dy = plane.dy[row_y(kScreenHeight - 1)];
    normalize_xy(last_length, &demo->camera_ray.dx, &demo->camera_ray.dy);
    demo->camera_ray.dz = dz;
}

} // namespace raydemo
