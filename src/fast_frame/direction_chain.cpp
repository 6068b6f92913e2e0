/*
 * Tabulates the screen plane's coordinates and their squares once, then walks pixels in order
 * through normalize_z, each taking the z that the one before left.
 */
#include "direction_chain.h"

#include <cmath>

#include "raycast.h"

namespace {

SCREEN_PLANE make_screen_plane() {
    SCREEN_PLANE plane;
    for (int x = 0; x < kScreenWidth; ++x) {
        plane.dx[x] = screen_plane_x(x);
        plane.dx_squared[x] = plane.dx[x] * plane.dx[x];
    }
    for (int y = 0; y < kScreenHeight; ++y) {
        plane.dy[y] = screen_plane_y(y);
        plane.dy_squared[y] = plane.dy[y] * plane.dy[y];
    }
    for (int run = 0; run < kRowRunSlots; ++run) {
        // Slots past the last real run hold NAN, so an ordered comparison with their bounds is
        // false.
        bool real = run < kRowRuns;
        plane.run_dx_lo[run] = real ? plane.dx[run * kRunPixels] : NAN;
        plane.run_dx_hi[run] = real ? plane.dx[(run + 1) * kRunPixels - 1] : NAN;
    }
    return plane;
}

} // namespace

const SCREEN_PLANE& screen_plane() {
    static const SCREEN_PLANE plane = make_screen_plane();
    return plane;
}

// A range may be split only if the dz returned for one part enters the next; an empty range
// returns dz unchanged.
double chain_pixels(CHAINED_ROWS* rows, int first, int end, double dz) {
    const SCREEN_PLANE& plane = screen_plane();
    for (int p = first; p < end; ++p) {
        double squares =
            plane.dx_squared[p % kScreenWidth] + plane.dy_squared[row_y(p / kScreenWidth)];
        rows->length[rows->at(p)] = normalize_z(squares, &dz);
        rows->dz[rows->at(p)] = dz;
    }
    return dz;
}
