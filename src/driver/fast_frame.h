// The demo's frame, computed fast. Each ray direction depends on the previous pixel's, a chain of
// square roots and divisions that leaves most of a core idle; each row is therefore shaded while
// the chain works on the next one. With two threads the second one runs the chain of the lower
// half of the picture from a guessed start, which is kept only if it meets the true chain bit for
// bit. Every pixel comes out exactly as the per-pixel definition in demo.h gives it.
#pragma once

#include <cstdint>

#include "demo.h"

// How a 32-bit surface packs 8-bit channels, read off SDL's pixel format (no palette).
struct PIXEL_FORMAT {
    std::uint8_t rshift, gshift, bshift;
    std::uint8_t rloss, gloss, bloss;
    std::uint32_t amask;
};

// Packs the low 8 bits of each channel the way SDL_MapRGB does for such a format.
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

// Buffers for one frame's ray directions and, with two threads, the helper thread.
struct FAST_RENDERER;

FAST_RENDERER* create_fast_renderer(int threads);
void destroy_fast_renderer(FAST_RENDERER* renderer);

// How many frames had to redo their second half because the guessed chain did not meet the
// true one (the frames are right either way; with the demo's rays this stays 0).
long renderer_handovers_missed(const FAST_RENDERER* renderer);

// Draws the current frame of `demo`, leaving its camera ray as the per-pixel path would.
void render_frame_fast(FAST_RENDERER* renderer, DEMO_STATE* demo, FRAME_TARGET target);

// Only the chain of ray directions through one frame, for measuring it.
void run_direction_chain(FAST_RENDERER* renderer, DEMO_STATE* demo);
