// The colour scheme: a procedural pattern chosen by the shade, then the scroller's inversion.
#pragma once

#include "demo.h"
#include "records.h"
#include "scroller.h"

namespace raydemo {

// The patterns that replace a shaded colour, in the order their conditions are tested, and the
// shades they are meant for. A shade is black or a sphere's colour lit or in shadow (SHADING in
// raycast.h), so a frame needs the pattern of black and of each sphere's two shades only: the fast
// frame looks them up once a frame with rasterbar_pattern, and a change here reaches it too.
enum RASTERBAR_PATTERN {
    kBlueBands,        // a lit blue moon
    kBackgroundBars,   // no sphere: red diagonal bars that move up a row a frame
    kYellowStripes,    // a lit red sphere
    kGreenBands,       // the lit white sphere
    kDimYellowStripes, // a red sphere in shadow
    kDimGreenBands,    // the white sphere in shadow
    kDimBlueBands,     // a blue moon in shadow
    kUnchanged,        // any other shade, the last
};

// The first pattern whose condition the shade meets.
inline RASTERBAR_PATTERN rasterbar_pattern(RGB shade) {
    int r = shade.r, g = shade.g, b = shade.b;
    if (r <= 2 && b >= 100) return kBlueBands;
    if (r <= 2 && g <= 2 && b <= 2) return kBackgroundBars;
    if (r >= 100 && g <= 2) return kYellowStripes;
    if (r >= 100 && g >= 100) return kGreenBands;
    if (r >= 10 && g <= 10) return kDimYellowStripes;
    if (r >= 10) return kDimGreenBands;
    if (b >= 10) return kDimBlueBands;
    return kUnchanged;
}

// The moving background bars at column x: red (10 * (x / 3 + y + frame_angle)) % 200, given
// y + frame_angle.
inline int background_red(int x, int row_and_angle) { return (x / 3 + row_and_angle) * 10 % 200; }
inline RGB background_bars(int red) { return {red, 0, 0}; }

// The pattern's colour at pixel (x, y). The channels may lie outside 0..255; they are narrowed
// only when the pixel is stored. All integer division and remainder here truncate toward zero,
// as C++ defines them; the patterns above the screen's diagonals depend on the negative
// remainders that gives.
inline RGB pattern_color(RASTERBAR_PATTERN pattern, RGB shade, int x, int y, int frame_angle) {
    switch (pattern) {
    case kBlueBands:
        return {0, 0, (14 * (y - x / 2)) % 200 + 55};
    case kBackgroundBars:
        return background_bars(background_red(x, y + frame_angle));
    case kYellowStripes: {
        int stripe = (10 * x) % 200 + 55;
        return {stripe, stripe, 0};
    }
    case kGreenBands:
        return {0, (10 * y) % 200 + 55, 0};
    case kDimYellowStripes: {
        int stripe = ((10 * x) % 200) / 3;
        return {stripe, stripe, 0};
    }
    case kDimGreenBands:
        return {0, ((10 * (y - x / 3)) % 200) / 3, 0};
    case kDimBlueBands:
        return {0, 0, ((14 * (y - x / 2)) % 200) / 3};
    case kUnchanged:
        break;
    }
    return shade;
}

// Replaces a shaded colour by stripes, bands or the moving background bars.
// Inline: it runs for every pixel.
inline RGB rasterbar_color(RGB shade, int x, int y, int frame_angle) {
    return pattern_color(rasterbar_pattern(shade), shade, x, y, frame_angle);
}

// Inverts every channel (v becomes 255 - v) where the scroller point lies on the text.
inline RGB invert_where_text(RGB color, int scroller_x, int scroller_y) {
    if (!is_in_string(scroller_x, scroller_y)) return color;
    return {255 - color.r, 255 - color.g, 255 - color.b};
}

// Inverts every channel where the waving scroller text covers screen pixel (x, y).
RGB scroller_invert(RGB color, int x, int y, int scroll_offset);

// The scroller's wave: a staircase of steps kWaveStepWidth columns wide, each lifting or lowering
// the text by up to 4 rows, sin(step) * 4 for step = x / kWaveStepWidth.
constexpr int kWaveStepWidth = 10;
constexpr int kWaveSteps = kScreenWidth / kWaveStepWidth;
constexpr int kScrollerBaseRow = 200;
double scroller_wave(int step);

// The scroller's row for screen row y where the wave stands at `wave`, truncated toward zero.
inline int wave_row(double wave, int y) { return static_cast<int>(wave + (y - kScrollerBaseRow)); }

// The scroller's row for screen pixel (x, y).
int scroller_wave_y(int x, int y);

} // namespace raydemo
