/*
 * Maps screen pixels onto the waving text to decide colour inversion.
 */
#include "colors.h"

#include "trig.h"

namespace raydemo {

double scroller_wave(int step) { return picture_sin(static_cast<double>(step)) * 4; }

int scroller_wave_y(int x, int y) { return wave_row(scroller_wave(x / kWaveStepWidth), y); }

RGB scroller_invert(RGB color, int x, int y, int scroll_offset) {
    // The wave takes x without the offset, so its steps stay put on screen.
    return invert_where_text(color, x + scroll_offset, scroller_wave_y(x, y));
}

} // namespace raydemo
