// The scroller text, laid out once into a strip of glyph cells, and the hit test on that strip.
#pragma once

#include "font.h"

namespace raydemo {

constexpr int kStringSlots = 1024;
constexpr int kStringCells = kStringSlots * kGlyphCells;
// Each cell covers 4 x 4 pixels, so a glyph slot is 28 pixels wide and 32 tall.
constexpr int kCellPixels = 4;
constexpr int kSlotPixels = kGlyphColumns * kCellPixels;

// One glyph slot per character of the laid-out text; slot s starts at byte s * kGlyphCells.
extern unsigned char string[kStringCells];

// The text shown by the demo: 984 characters, zero-terminated.
extern const char scroller_text[];

// Lays `text` out into `string`, one slot per byte; bytes without a glyph give blank slots.
// Only the first kStringSlots characters of a longer text fit.
void make_string(const char* text);

// Whether y, in pixels from the top of the strip, falls on a row of glyph cells. Divisions
// truncate toward zero, so row 0 covers y from -3 to 3.
inline bool is_glyph_row(int y) { return y / kCellPixels >= 0 && y / kCellPixels < kGlyphRows; }

// Where the cells of x, in pixels from the left of slot 0, begin in `string`: the byte of its cell
// in glyph row 0, or -1 off the strip.
inline int strip_column(int x) {
    int column = (x / kCellPixels) % kGlyphColumns;
    int slot = x / kSlotPixels;
    // x from -3 to -1 still lands in slot 0, column 0; anything further out is off the strip.
    if (column < 0 || slot < 0 || slot >= kStringSlots) return -1;
    return slot * kGlyphCells + column;
}

// Whether the cell at y in the strip column that strip_column gave is set.
inline bool is_set_cell(int strip_column, int y) {
    return strip_column >= 0 && is_glyph_row(y) &&
           string[strip_column + y / kCellPixels * kGlyphColumns] == 1;
}

// Whether the point (x, y), in pixels from the top-left of slot 0, lies on a set cell.
// Points outside the strip answer false. Inline: it runs for every pixel.
inline bool is_in_string(int x, int y) { return is_set_cell(strip_column(x), y); }

} // namespace raydemo
