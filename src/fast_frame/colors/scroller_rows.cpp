/*
 * Works out once, pixel by pixel, which glyph row the waving scroller lays there, and hands out
 * that one table.
 */
#include "scroller_rows.h"

#include <algorithm>

namespace raydemo {

namespace {

SCROLLER_ROWS make_scroller_rows() {
    // The bounds start inverted, so min and max take over the first hit's row; with no hit the
    // range stays empty.
    SCROLLER_ROWS rows = {kScreenHeight, 0, {}};
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const int scroller_y = scroller_wave_y(x, y);
            if (!is_glyph_row(scroller_y)) continue;
            rows.cell_row[y][x] = static_cast<std::uint8_t>(1 << scroller_y / kCellPixels);
            rows.first_y = std::min(rows.first_y, y);
            rows.end_y = std::max(rows.end_y, y + 1);
        }
    }
    return rows;
}

} // namespace

const SCROLLER_ROWS& scroller_rows() {
    static const SCROLLER_ROWS rows = make_scroller_rows();
    return rows;
}

} // namespace raydemo
