#include "pixels.h"

namespace raydemo {

namespace {

// The first set bit of a channel's mask, and how many of its 8 bits the mask cannot hold.
void channel_of(std::uint32_t mask, std::uint8_t* shift, std::uint8_t* loss) {
    int first = 0, bits = 0;
    if (mask) {
        while (!(mask >> first & 1))
            ++first;
        while (first + bits < 32 && mask >> (first + bits) & 1)
            ++bits;
    }
    *shift = static_cast<std::uint8_t>(first);
    *loss = static_cast<std::uint8_t>(bits < 8 ? 8 - bits : 0);
}

} // namespace

PIXEL_FORMAT pixel_format_from_masks(std::uint32_t rmask, std::uint32_t gmask, std::uint32_t bmask,
                                     std::uint32_t amask) {
    PIXEL_FORMAT format = {};
    channel_of(rmask, &format.rshift, &format.rloss);
    channel_of(gmask, &format.gshift, &format.gloss);
    channel_of(bmask, &format.bshift, &format.bloss);
    format.amask = amask;
    return format;
}

} // namespace raydemo
