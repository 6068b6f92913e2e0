// The last step of a pixel: its colour packed into 32 bits, as SDL_MapRGB packs it for the
// surface, without SDL; and where a frame's pixels go.
#pragma once

#include <cstdint>

#include "records.h"

namespace raydemo {

// Where each 8-bit channel goes in a pixel, as SDL describes a format without a palette: a
// channel keeps its top 8 - loss bits, shifted left by its shift; set alpha bits are or-ed in.
struct PIXEL_FORMAT {
    std::uint8_t rshift, gshift, bshift;
    std::uint8_t rloss, gloss, bloss;
    std::uint32_t amask;
};

inline bool operator==(PIXEL_FORMAT a, PIXEL_FORMAT b) {
    return a.rshift == b.rshift && a.gshift == b.gshift && a.bshift == b.bshift &&
           a.rloss == b.rloss && a.gloss == b.gloss && a.bloss == b.bloss && a.amask == b.amask;
}

// The usual layout of a 32-bit pixel, 0x00RRGGBB, in which frames drawn off-screen are kept.
constexpr std::uint32_t kRedMask = 0x00FF0000, kGreenMask = 0x0000FF00, kBlueMask = 0x000000FF;

// The format that channel masks describe: a channel's shift is where its mask starts, its loss
// what its mask lacks of 8 bits. Derived from the masks alone, because some SDL 1.2 builds (the
// web's) fill in the masks of a surface but not its shifts and losses.
PIXEL_FORMAT pixel_format_from_masks(std::uint32_t rmask, std::uint32_t gmask, std::uint32_t bmask,
                                     std::uint32_t amask);

// Packs the low 8 bits of each channel the way SDL_MapRGB does for such a format. Nothing is
// clamped: -1 shows as 255, 256 as 0.
inline std::uint32_t map_pixel(PIXEL_FORMAT format, RGB color) {
    std::uint32_t r = static_cast<std::uint8_t>(color.r);
    std::uint32_t g = static_cast<std::uint8_t>(color.g);
    std::uint32_t b = static_cast<std::uint8_t>(color.b);
    return (r >> format.rloss) << format.rshift | (g >> format.gloss) << format.gshift |
           (b >> format.bloss) << format.bshift | format.amask;
}

// Where a frame goes: 320 x 240 pixels of 32 bits, rows `pitch` bytes apart.
struct FRAME_TARGET {
    std::uint32_t* pixels;
    int pitch;
    PIXEL_FORMAT format;
};

} // namespace raydemo
