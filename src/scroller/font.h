// The scroller's bitmap font: 34 glyphs of 8 rows by 7 cells, one byte per cell (1 set, 0 clear),
// stored row by row from the top, left column first.
#pragma once

#include <array>

constexpr int kGlyphRows = 8;
constexpr int kGlyphColumns = 7;
constexpr int kGlyphCells = kGlyphRows * kGlyphColumns;
constexpr int kGlyphCount = 34;
constexpr int kNoGlyph = -1;

// Letters a to z, then , . # [ ] ' - ~
extern const std::array<unsigned char, kGlyphCount * kGlyphCells> glyphs;

// The glyph that shows a byte of text, or kNoGlyph (upper case, digits, space, ...).
int glyph_index(unsigned char byte);
