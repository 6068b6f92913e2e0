// Colouring a row: rasterbar_color, scroller_invert and the packing of each pixel, given which
// pixels a sphere was struck at. All pixels of one shade share a pattern, so a row is coloured a
// span of one shade at a time, copied from the pattern's strip (pattern_strips.h).
#include "target.h"

#include <algorithm>

#include "kernels.h"
#include "raycast.h"
#include "scroller_rows.h"

RAYDEMO_TARGET_BEGIN
namespace raydemo::RAYDEMO_TARGET {
#include "target_lanes.h"

#include "color_row.h"

namespace {

// rasterbar_color and the packing for the pixels [first, end) of screen row y, all of one shade
// whose pattern is `pattern`.
void color_span(const FRAME_SHADING& s, RASTERBAR_PATTERN pattern, RGB shade, int y, int first,
                int end, std::uint32_t* out) {
    const int start = strip_start(pattern, y, s.frame_angle);
    if (start == kOneColorAlongARow) {
        std::fill(out + first, out + end,
                  map_pixel(s.format, pattern_color(pattern, shade, first, y, s.frame_angle)));
    } else {
        const std::uint32_t* strip = s.strips->pixel[pattern] + start;
        std::copy(strip + first, strip + end, out + first);
    }
}

// The end of the span of one key that starts at entry `first`, found a vector of keys at a time
// (STRUCK_PIXELS says why the keys past the last entry allow that).
int span_end(const STRUCK_PIXELS& struck, int first) {
    const LANES key = broadcast(struck.span_key[first]);
    for (int end = first + 1;; end += kLaneCount) {
        const unsigned same = lane_bits(load_lanes(&struck.span_key[end]) == key);
        if (same != kEveryLane) return std::min(end + __builtin_ctz(~same), struck.count);
    }
}

} // namespace

void color_row(const FRAME_SHADING& s, int y, const STRUCK_PIXELS& struck, std::uint32_t* out) {
    color_span(s, s.black_pattern, s.black, y, 0, kScreenWidth, out);
    // The struck pixels, a span of neighbours with one shade at a time: of one key.
    for (int i = 0, end; i < struck.count; i = end) {
        end = span_end(struck, i);
        const int key = static_cast<int>(struck.span_key[i]);
        const int sphere = key_sphere(key);
        const bool in_shadow = key_in_shadow(key);
        const RASTERBAR_PATTERN pattern =
            in_shadow ? s.shadowed_pattern[sphere] : s.lit_pattern[sphere];
        const RGB shade = in_shadow ? s.shadowed[sphere] : s.lit[sphere];
        const int x = static_cast<int>(struck.x[i]);
        color_span(s, pattern, shade, y, x, x + (end - i), out);
    }
    // scroller_invert, with the row of glyph cells under each pixel and the cells of each column
    // looked up (SCROLLER_ROWS); invert_pixel flips the bits of `flip`.
    if (y < s.scroller->first_y || y >= s.scroller->end_y) return;
    const std::uint8_t* cell_rows = s.scroller->cell_row[y];
    const std::uint8_t* glyph_columns = s.glyph_columns;
    const std::uint32_t flip = invert_pixel(s.format, 0);
    for (int x = 0; x < kScreenWidth; ++x)
        out[x] ^= glyph_columns[x] & cell_rows[x] ? flip : 0;
}

} // namespace raydemo::RAYDEMO_TARGET
RAYDEMO_TARGET_END
