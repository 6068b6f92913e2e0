/*
 * Bends the scroller by a sine over ten-pixel columns, then inverts colours under its text.
 */
#include "colors.h"

#include <cmath>

int scroller_wave_y(int x, int y) {
    int step = x / 10;
    return static_cast<int>(std::sin(static_cast<double>(step)) * 4 + (y - 200));
}

RGB scroller_invert(RGB color, int x, int y, int scroll_offset) {
    return invert_where_text(color, x + scroll_offset, scroller_wave_y(x, y));
}
