// The patterns as strips of packed pixels, made once for a pixel format, from which a row is
// coloured by copying: along a row, a pattern's colours are a stretch of its strip, and from one
// row to the next that stretch moves by a few pixels.
#pragma once

#include <cstdint>

#include "colors.h"
#include "demo.h"
#include "pixels.h"

namespace raydemo {

// The strip of a pattern that slants three columns a row, the most, reaches that much beyond the
// screen's width.
constexpr int kStripLength = kScreenWidth + 3 * (kScreenHeight - 1);
constexpr int kOneColorAlongARow = -1;

// Where row y of a pattern lies on its strip: pattern_color at (x, y) is map_pixel of the strip's
// pixel x + strip_start; or kOneColorAlongARow for a pattern that has one colour along a row.
inline int strip_start(RASTERBAR_PATTERN pattern, int y, int frame_angle) {
    switch (pattern) {
    // Along y - x / 2 and y - x / 3: a row further down, the colour lies 2 (3) columns further
    // right.
    case kBlueBands:
    case kDimBlueBands:
        return 2 * (kScreenHeight - 1 - y);
    case kDimGreenBands:
        return 3 * (kScreenHeight - 1 - y);
    // Along x / 3 + y + frame_angle, 3 columns further left a row further down, and of a red
    // that repeats when that grows by 20.
    case kBackgroundBars:
        return 3 * ((y + frame_angle) % 20);
    case kYellowStripes:
    case kDimYellowStripes:
        return 0;
    case kGreenBands:
    case kUnchanged:
        break;
    }
    return kOneColorAlongARow;
}

// Each pattern's strip, for one format; the patterns of one colour along a row have none.
struct PATTERN_STRIPS {
    PIXEL_FORMAT format;
    alignas(64) std::uint32_t pixel[kUnchanged + 1][kStripLength];
};

// Makes each entry of the strips from pattern_color at a pixel that shows it, once; leaves the
// entries that no pixel shows as they were.
void make_pattern_strips(PIXEL_FORMAT format, PATTERN_STRIPS* strips);

} // namespace raydemo
