// What the scroller's inversion needs of every frame, the same in each: which row of glyph cells
// lies under each pixel; and the inversion of a packed pixel.
#pragma once

#include <cstdint>

#include "colors.h"
#include "demo.h"
#include "pixels.h"

namespace raydemo {

// The rows of glyph cells that the waving scroller puts under the screen's pixels: for each
// pixel, 1 << r where scroller_wave_y (the row of the strip that scroller_invert looks at) lies
// on glyph row r, or 0 where it lies on none, as on every row outside first_y to end_y - 1.
struct SCROLLER_ROWS {
    int first_y, end_y;
    std::uint8_t cell_row[kScreenHeight][kScreenWidth];
};

// Made once, on first use.
const SCROLLER_ROWS& scroller_rows();

// map_pixel of a colour with every channel v turned into 255 - v, given map_pixel of the colour:
// 255 - v has the low 8 bits of v flipped, and each channel keeps its bits in a field of its own,
// so exactly the channels' fields flip.
inline std::uint32_t invert_pixel(PIXEL_FORMAT format, std::uint32_t pixel) {
    return pixel ^ (map_pixel(format, {255, 255, 255}) & ~format.amask);
}

} // namespace raydemo
