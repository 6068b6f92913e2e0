// What every pixel of a frame shares, computed once a frame for the kernels that shade its rows:
// the scene and the values derived from it.
#pragma once

#include "colors.h"
#include "demo.h"
#include "pixels.h"

// The margins of the shortcuts (shortcuts.h, find_blockers).
constexpr double kMissMargin = 1e-9;
constexpr double kConeMargin = 1e-6;

// The rows of glyph cells that the waving scroller puts under the screen's pixels, the same in
// every frame: for each pixel, 1 << r where scroller_wave_y (the row of the strip that
// scroller_invert looks at) lies on glyph row r, or 0 where it lies on none, as on every row
// outside first_y to end_y - 1.
struct SCROLLER_ROWS {
    int first_y, end_y;
    std::uint8_t cell_row[kScreenHeight][kScreenWidth];
};

struct FRAME_SHADING {
    double center_x[kSphereCount], center_y[kSphereCount], center_z[kSphereCount];
    double radius_squared[kSphereCount];
    // For camera rays: the origin minus each centre, and the quadratic's q.
    double camera_x[kSphereCount], camera_y[kSphereCount], camera_z[kSphereCount];
    double camera_q[kSphereCount];
    // camera_q less a margin, for telling rays that certainly miss a sphere (shortcuts.h).
    double miss_q[kSphereCount];
    // Per sphere, as bits: the spheres that can block a shadow ray from a point on it.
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
};

FRAME_SHADING make_frame_shading(const DEMO_STATE& demo, PIXEL_FORMAT format);

// Which spheres can block a shadow ray from a point on each sphere, as bits (frame_shading.cpp
// says how this is known).
void find_blockers(const SPHERE spheres[kSphereCount], const LIGHT& light,
                   unsigned blockers[kSphereCount]);
