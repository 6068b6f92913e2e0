// Shading a frame's rows from their chained camera directions: ray_color, rasterbar_color,
// scroller_invert and the packing of each pixel, as the per-pixel path does them, but with the
// camera rays in vector lanes and with rays that certainly meet no sphere sorted out first.
#pragma once

#include <cstdint>

#include "colors.h"
#include "demo.h"
#include "direction_chain.h"

// How a 32-bit surface packs 8-bit channels, read off SDL's pixel format (no palette).
struct PIXEL_FORMAT {
    std::uint8_t rshift, gshift, bshift;
    std::uint8_t rloss, gloss, bloss;
    std::uint32_t amask;
};

// Packs the low 8 bits of each channel the way SDL_MapRGB does for such a format.
inline std::uint32_t map_pixel(PIXEL_FORMAT format, RGB color) {
    std::uint32_t r = static_cast<std::uint8_t>(color.r);
    std::uint32_t g = static_cast<std::uint8_t>(color.g);
    std::uint32_t b = static_cast<std::uint8_t>(color.b);
    return (r >> format.rloss) << format.rshift | (g >> format.gloss) << format.gshift |
           (b >> format.bloss) << format.bshift | format.amask;
}

// map_pixel of a colour with every channel v turned into 255 - v, given map_pixel of the colour:
// 255 - v has the low 8 bits of v flipped, and each channel keeps its bits in a field of its own,
// so exactly the channels' fields flip.
inline std::uint32_t invert_pixel(PIXEL_FORMAT format, std::uint32_t pixel) {
    return pixel ^ (map_pixel(format, {255, 255, 255}) & ~format.amask);
}

// The red of pattern_color(kBackgroundBars, ...) across screen row y, (10 * (x / 3 + y + angle))
// % 200, in 16-bit unsigned arithmetic, which runs eight pixels to a vector register: with x, y
// and the angle on the screen's ranges no value is negative or reaches 7100, so the results are
// the same.
void background_reds(int y, int frame_angle, std::uint16_t red[kScreenWidth]);

// Where a frame goes: 320 x 240 pixels of 32 bits, rows `pitch` bytes apart.
struct FRAME_TARGET {
    std::uint32_t* pixels;
    int pitch;
    PIXEL_FORMAT format;
};

// What every pixel of a frame shares: the scene and the values derived from it.
struct FRAME_SHADING {
    double center_x[kSphereCount], center_y[kSphereCount], center_z[kSphereCount];
    double radius_squared[kSphereCount];
    // For camera rays: the origin minus each centre, and the quadratic's q.
    double camera_x[kSphereCount], camera_y[kSphereCount], camera_z[kSphereCount];
    double camera_q[kSphereCount];
    // camera_q less a margin, for telling rays that certainly miss a sphere (see fast_shade.cpp).
    double miss_q[kSphereCount];
    // Per sphere, as bits: the spheres that can block a shadow ray from a point on it.
    unsigned blockers[kSphereCount];
    RGB lit[kSphereCount];
    RGB shadowed[kSphereCount];
    // The rasterbar pattern of each of those shades.
    RASTERBAR_PATTERN lit_pattern[kSphereCount];
    RASTERBAR_PATTERN shadowed_pattern[kSphereCount];
    LIGHT light;
    RAY camera;
    int frame_angle;
    // For each screen column, the strip column under it: strip_column of x plus the scroll offset.
    int strip_columns[kScreenWidth];
    PIXEL_FORMAT format;
};

FRAME_SHADING make_frame_shading(const DEMO_STATE& demo, PIXEL_FORMAT format);

// Shades raster rows [first, end), which must lie in the window of chained rows, into the target.
void shade_rows(const FRAME_SHADING& shading, const CHAINED_ROWS& chained, FRAME_TARGET target,
                int first, int end);
