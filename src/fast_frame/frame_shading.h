// What every pixel of a frame shares, computed once a frame for the kernels that shade its rows:
// the scene and the values derived from it, for each step of a pixel's road.
#pragma once

#include <cstdint>

#include "colors.h"
#include "demo.h"
#include "pattern_strips.h"
#include "pixels.h"
#include "scroller_rows.h"

namespace raydemo {

struct FRAME_SHADING {
    double center_x[kSphereCount], center_y[kSphereCount], center_z[kSphereCount];
    double radius_squared[kSphereCount];
    // For camera rays: the origin minus each centre, and the quadratic's q; and q less the margin
    // by which a run of rays surely misses a sphere (miss_verdict.h).
    double camera_x[kSphereCount], camera_y[kSphereCount], camera_z[kSphereCount];
    double camera_q[kSphereCount];
    double miss_q[kSphereCount];
    // For shadow rays: per sphere, as bits, the spheres that can block a ray from a point on it
    // (blocker_cones.h).
    unsigned blockers[kSphereCount];
    // The three shades there are (SHADING) and their patterns: black, and each sphere lit and in
    // shadow.
    RGB black;
    RGB lit[kSphereCount];
    RGB shadowed[kSphereCount];
    RASTERBAR_PATTERN black_pattern;
    RASTERBAR_PATTERN lit_pattern[kSphereCount];
    RASTERBAR_PATTERN shadowed_pattern[kSphereCount];
    LIGHT light;
    RAY camera;
    int frame_angle;
    // For each screen column the cells of the strip column under it: bit r for glyph row r, as
    // is_set_cell answers for a scroller y on that row.
    std::uint8_t glyph_columns[kScreenWidth];
    const SCROLLER_ROWS* scroller;
    PIXEL_FORMAT format;
    const PATTERN_STRIPS* strips; // for that format, kept by the renderer
};

FRAME_SHADING make_frame_shading(const DEMO_STATE& demo, PIXEL_FORMAT format);

} // namespace raydemo
