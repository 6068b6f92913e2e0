// The scroller's bitmap font: 34 glyphs of 8 rows by 7 cells, one byte per cell (1 set, 0 clear),
// stored row by row from the top, left column first.
#pragma once

#include <array>

namespace raydemo {

constexpr int kGlyphRows = 8;
constexpr int kGlyphColumns = 7;
constexpr int kGlyphCells = kGlyphRows * kGlyphColumns;
// The characters with a glyph besides the letters a to z, in the order of their glyphs, which
// follow the letters'.
constexpr char kGlyphPunctuation[] = ",.#[]'-~";
constexpr int kLetterGlyphs = 26;
constexpr int kGlyphCount = kLetterGlyphs + sizeof kGlyphPunctuation - 1;
constexpr int kNoGlyph = -1;

// The glyphs of a to z, then of kGlyphPunctuation.
extern const std::array<unsigned char, kGlyphCount * kGlyphCells> glyphs;

// The glyph that shows a byte of text, or kNoGlyph (upper case, digits, space, ...).
int glyph_index(unsigned char byte);

} // namespace raydemo
