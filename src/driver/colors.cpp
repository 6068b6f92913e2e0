#include "colors.h"

#include <cmath>

#include "scroller.h"

// All integer division and remainder here truncate toward zero, as C++ defines them; the
// patterns above the screen's diagonals depend on the negative remainders that gives.
RGB rasterbar_color(RGB shade, int x, int y, int frame_angle) {
    int r = shade.r, g = shade.g, b = shade.b;
    if (r <= 2 && b >= 100) return {0, 0, (14 * (y - x / 2)) % 200 + 55};
    if (r <= 2 && g <= 2 && b <= 2) return {(10 * (x / 3 + y + frame_angle)) % 200, 0, 0};
    if (r >= 100 && g <= 2) {
        int stripe = (10 * x) % 200 + 55;
        return {stripe, stripe, 0};
    }
    if (r >= 100 && g >= 100) return {0, (10 * y) % 200 + 55, 0};
    if (r >= 10 && g <= 10) {
        int stripe = ((10 * x) % 200) / 3;
        return {stripe, stripe, 0};
    }
    if (r >= 10) return {0, ((10 * (y - x / 3)) % 200) / 3, 0};
    if (b >= 10) return {0, 0, ((14 * (y - x / 2)) % 200) / 3};
    return shade;
}

int scroller_wave_y(int x, int y) {
    int step = x / 10;
    return static_cast<int>(std::sin(static_cast<double>(step)) * 4 + (y - 200));
}

RGB scroller_invert(RGB color, int x, int y, int scroll_offset) {
    if (!is_in_string(x + scroll_offset, scroller_wave_y(x, y))) return color;
    return {255 - color.r, 255 - color.g, 255 - color.b};
}
