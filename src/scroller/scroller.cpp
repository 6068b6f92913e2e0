#include "scroller.h"

#include <cstring>

unsigned char string[kStringCells];

void make_string(const char* text) {
    size_t length = std::strlen(text);
    if (length > kStringSlots) length = kStringSlots;
    for (size_t i = 0; i < length; ++i) {
        unsigned char* slot = &string[i * kGlyphCells];
        int glyph = glyph_index(static_cast<unsigned char>(text[i]));
        if (glyph == kNoGlyph) {
            std::memset(slot, 0, kGlyphCells);
        } else {
            std::memcpy(slot, &glyphs[glyph * kGlyphCells], kGlyphCells);
        }
    }
}

bool is_in_string(int x, int y) {
    // Divisions truncate toward zero, so row 0 covers y from -3 to 3.
    int row = y / kCellPixels;
    if (row < 0 || row >= kGlyphRows) return false;
    int column = (x / kCellPixels) % kGlyphColumns;
    int slot = x / kSlotPixels;
    // x from -3 to -1 still lands in slot 0, column 0; anything further out is off the strip.
    if (column < 0 || slot < 0 || slot >= kStringSlots) return false;
    return string[slot * kGlyphCells + row * kGlyphColumns + column] == 1;
}
