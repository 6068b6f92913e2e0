/*
 * Copies each character's glyph into the strip once, so the per-pixel hit test reads cells without
 * looking up the font.
 */
#include "scroller.h"

#include <cstring>

namespace raydemo {

unsigned char string[kStringCells];

void make_string(const char* text) {
    size_t length = std::strlen(text);
    // Longer text is cut; after shorter text, the remaining slots keep their earlier cells.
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

} // namespace raydemo
