#include "pattern_strips.h"

namespace raydemo {

void make_pattern_strips(PIXEL_FORMAT format, PATTERN_STRIPS* strips) {
    strips->format = format;
    for (int p = 0; p <= kUnchanged; ++p) {
        const auto pattern = static_cast<RASTERBAR_PATTERN>(p);
        // The pixels that show one entry all have its colour, so the first of them makes it.
        bool made[kStripLength] = {};
        for (int y = 0; y < kScreenHeight; ++y) {
            const int start = strip_start(pattern, y, 0);
            if (start == kOneColorAlongARow) break;
            for (int x = 0; x < kScreenWidth; ++x) {
                if (made[start + x]) continue;
                made[start + x] = true;
                strips->pixel[p][start + x] =
                    map_pixel(format, pattern_color(pattern, {}, x, y, 0));
            }
        }
    }
}

} // namespace raydemo
