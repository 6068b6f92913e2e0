// Colouring a row: rasterbar_color, scroller_invert and the packing of each pixel, given which
// pixels a sphere was struck at. All pixels of one shade share a pattern, so a row is coloured a
// span of one shade at a time, with the pattern fixed in the loop, where it runs in vector lanes.
#include "target.h"

#include <array>
#include <utility>

#include "kernels.h"
#include "raycast.h"
#include "scroller_rows.h"

RAYDEMO_TARGET_BEGIN
namespace raydemo::RAYDEMO_TARGET {
#include "target_lanes.h"

#include "color_row.h"

namespace {

// rasterbar_color and the packing for the pixels [first, end) of screen row y, all of one shade
// whose pattern is kPattern.
// The format and the angle are taken out of the shading first: the pixels written could be the
// shading's own bytes, as far as the compiler knows, which would keep it from vectorising the loop.
template <RASTERBAR_PATTERN kPattern>
void color_span(const FRAME_SHADING& s, RGB shade, int y, int first, int end, std::uint32_t* out) {
    const PIXEL_FORMAT format = s.format;
    const int frame_angle = s.frame_angle;
    for (int x = first; x < end; ++x)
        out[x] = map_pixel(format, pattern_color(kPattern, shade, x, y, frame_angle));
}

// color_span for each pattern, indexed by it.
using COLOR_SPAN = void (*)(const FRAME_SHADING&, RGB, int, int, int, std::uint32_t*);
template <int... kPatterns>
constexpr std::array<COLOR_SPAN, sizeof...(kPatterns)>
span_per_pattern(std::integer_sequence<int, kPatterns...>) {
    return {color_span<static_cast<RASTERBAR_PATTERN>(kPatterns)>...};
}
constexpr auto kColorSpans = span_per_pattern(std::make_integer_sequence<int, kUnchanged + 1>());

// The background bars across a row, in 16-bit lanes (background_red says why they may be).
void color_background_bars(const FRAME_SHADING& s, int y, std::uint32_t* out) {
    const std::uint16_t row_and_angle = static_cast<std::uint16_t>(y + s.frame_angle);
    std::uint16_t red[kScreenWidth];
    for (std::uint16_t x = 0; x < kScreenWidth; ++x)
        red[x] = background_red(x, row_and_angle);
    const PIXEL_FORMAT format = s.format;
    for (int x = 0; x < kScreenWidth; ++x)
        out[x] = map_pixel(format, background_bars(red[x]));
}

} // namespace

void color_row(const FRAME_SHADING& s, int y, const STRUCK_PIXELS& struck, std::uint32_t* out) {
    if (s.black_pattern == kBackgroundBars) {
        color_background_bars(s, y, out);
    } else {
        kColorSpans[s.black_pattern](s, s.black, y, 0, kScreenWidth, out);
    }
    // The struck pixels, a span of neighbours with one shade at a time: of one key.
    for (int i = 0, end; i < struck.count; i = end) {
        const double span_key = struck.span_key[i];
        for (end = i + 1; end < struck.count && struck.span_key[end] == span_key;)
            ++end;
        const int key = static_cast<int>(span_key);
        const int sphere = key_sphere(key);
        const bool in_shadow = key_in_shadow(key);
        const RASTERBAR_PATTERN pattern =
            in_shadow ? s.shadowed_pattern[sphere] : s.lit_pattern[sphere];
        const RGB shade = in_shadow ? s.shadowed[sphere] : s.lit[sphere];
        const int x = static_cast<int>(struck.x[i]);
        kColorSpans[pattern](s, shade, y, x, x + (end - i), out);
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
