/*
 * Tabulates the screen plane's coordinates once, then runs the direction chain a pixel at a time
 * over whole rows. chain_pixels takes the squares from that table, hands each pixel's z to the
 * next, and leaves lengths, z and run bounds in the caller's window. The window's first_row must
 * be set beforehand, since every index into it subtracts that row.
 */
#include "direction_chain.h"

#include <algorithm>
#include <cmath>

#include "raycast.h"

namespace raydemo {

#include "run_extent.h"

namespace {

SCREEN_PLANE make_screen_plane() {
    SCREEN_PLANE plane;
    for (int x = 0; x < kScreenWidth; ++x) {
        plane.column[x] = x;
        plane.dx[x] = screen_plane_x(x);
        plane.dx_squared[x] = plane.dx[x] * plane.dx[x];
    }
    for (int y = 0; y < kScreenHeight; ++y) {
        plane.dy[y] = screen_plane_y(y);
        plane.dy_squared[y] = plane.dy[y] * plane.dy[y];
    }
    for (int run = 0; run < kRowRunSlots; ++run) {
        bool real = run < kRowRuns;
        // The two end pixels bound a run only while dx rises with x: run 1 takes columns 16 and
        // 31.
        plane.run_dx_lo[run] = real ? plane.dx[run * kRunPixels] : NAN;
        plane.run_dx_hi[run] = real ? plane.dx[(run + 1) * kRunPixels - 1] : NAN;
    }
    return plane;
}

} // namespace

const SCREEN_PLANE the_screen_plane = make_screen_plane();

CHAINED_ROWS::CHAINED_ROWS() {
    for (RUN_BOUNDS& row : runs) {
        // The chain writes only the first kRowRuns slots, so these NaNs last from frame to frame.
        std::fill(row.z_lo + kRowRuns, row.z_lo + kRowRunSlots, NAN);
        std::fill(row.z_hi + kRowRuns, row.z_hi + kRowRunSlots, NAN);
        std::fill(row.length_squared_lo + kRowRuns, row.length_squared_lo + kRowRunSlots, NAN);
    }
}

double chain_pixels(CHAINED_ROWS* rows, int first, int end, double dz) {
    const SCREEN_PLANE& plane = screen_plane();
    for (int row = first / kScreenWidth; row < end / kScreenWidth; ++row) {
        RUN_BOUNDS& bounds = rows->run_bounds(row);
        RUN_EXTENT<double, bool> whole_row = {INFINITY, -INFINITY, INFINITY, true};
        for (int run = 0; run < kRowRuns; ++run) {
            RUN_EXTENT<double, bool> extent = {INFINITY, -INFINITY, INFINITY, true};
            for (int x = run * kRunPixels; x < (run + 1) * kRunPixels; ++x) {
                // Saved first because normalize_z overwrites dz, while the bounds cover the z a
                // pixel entered with.
                const double entered = dz;
                const double length =
                    normalize_z(plane.dx_squared[x] + plane.dy_squared[row_y(row)], &dz);
                rows->length[rows->at(row * kScreenWidth + x)] = length;
                rows->dz[rows->at(row * kScreenWidth + x)] = dz;
                extent.extend(entered, length);
            }
            extent.bounds(NAN, &bounds.z_lo[run], &bounds.z_hi[run],
                          &bounds.length_squared_lo[run]);
            whole_row.merge(extent);
        }
        whole_row.bounds(NAN, &bounds.row_z_lo, &bounds.row_z_hi, &bounds.row_length_squared_lo);
    }
    // If first equals end, no row runs and dz comes back unchanged.
    return dz;
}

} // namespace raydemo
