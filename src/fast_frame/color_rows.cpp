// Colouring a row: rasterbar_color, scroller_invert and the packing of each pixel, given which
// pixels a sphere was struck at. All pixels of one shade share a pattern, so a row is coloured a
// span of one shade at a time, with the pattern fixed in the loop, where it runs in vector lanes.
#include "target.h"

#include <array>
#include <utility>

#include "kernels.h"
#include "raycast.h"

FAST_TARGET_BEGIN
namespace FAST_TARGET {
#include "target_lanes.h"

#include "target_kernels.h"

namespace {

// rasterbar_color and the packing for the pixels [first, end) of screen row y, all of one shade
// whose pattern is kPattern.
template <RASTERBAR_PATTERN kPattern>
void color_span(const FRAME_SHADING& s, RGB shade, int y, int first, int end, std::uint32_t* out) {
    for (int x = first; x < end; ++x)
        out[x] = map_pixel(s.format, pattern_color(kPattern, shade, x, y, s.frame_angle));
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
    for (int x = 0; x < kScreenWidth; ++x)
        out[x] = map_pixel(s.format, background_bars(red[x]));
}

} // namespace

void color_row(const FRAME_SHADING& s, int y, const STRUCK_PIXELS& struck, std::uint32_t* out) {
    if (s.black_pattern == kBackgroundBars) {
        color_background_bars(s, y, out);
    } else {
        kColorSpans[s.black_pattern](s, s.black, y, 0, kScreenWidth, out);
    }
    // The struck pixels, a span of neighbours with one shade at a time.
    for (int i = 0, end; i < struck.count; i = end) {
        const int sphere = struck.sphere[i];
        const bool blocked = struck.blocked[i];
        for (end = i + 1; end < struck.count && struck.x[end] == struck.x[i] + (end - i) &&
                          struck.sphere[end] == sphere && struck.blocked[end] == blocked;)
            ++end;
        RASTERBAR_PATTERN pattern = blocked ? s.shadowed_pattern[sphere] : s.lit_pattern[sphere];
        RGB shade = blocked ? s.shadowed[sphere] : s.lit[sphere];
        kColorSpans[pattern](s, shade, y, struck.x[i], struck.x[i] + (end - i), out);
    }
    // scroller_invert, with the wave of each step and the strip column of each x looked up.
    for (int k = 0; k < kWaveSteps; ++k) {
        const int scroller_y = wave_row(s.wave[k], y);
        if (!is_glyph_row(scroller_y)) continue;
        for (int x = k * kWaveStepWidth; x < (k + 1) * kWaveStepWidth; ++x)
            if (is_set_cell(s.strip_columns[x], scroller_y))
                out[x] = invert_pixel(s.format, out[x]);
    }
}

} // namespace FAST_TARGET
FAST_TARGET_END
