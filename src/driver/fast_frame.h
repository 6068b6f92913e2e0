// The demo's frame, computed fast: the ray directions in their required order on one thread while
// the rest of each pixel's work runs behind them, on a second thread where there is one. Every
// pixel comes out exactly as the per-pixel definition in demo.h gives it.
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
int renderer_threads(const FAST_RENDERER* renderer);

// Draws the current frame of `demo`, leaving its camera ray as the per-pixel path would.
void render_frame_fast(FAST_RENDERER* renderer, DEMO_STATE* demo, FRAME_TARGET target);

// Only the chain of ray directions through one frame, for measuring it.
void run_direction_chain(FAST_RENDERER* renderer, DEMO_STATE* demo);
