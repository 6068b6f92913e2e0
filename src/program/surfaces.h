// Drawing the demo's frames into SDL surfaces.
#pragma once

#include <SDL.h>

#include "demo.h"
#include "fast_frame.h"

// Draws the current frame into `surface`, which must be 320 x 240 at 32 bits per pixel: the
// fast frame, which the demo runs.
void render_frame(FAST_RENDERER* renderer, DEMO_STATE* demo, SDL_Surface* surface);

// The same frame, one pixel after another through the per-pixel functions and SDL_MapRGB: the
// plain definition the fast frame is held to.
void render_frame_reference(DEMO_STATE* demo, SDL_Surface* surface);

// One frame of the demo: advance the animation, then draw.
void draw_next_frame(FAST_RENDERER* renderer, DEMO_STATE* demo, SDL_Surface* surface);

// The packing of a surface's pixels, as SDL_MapRGB applies it, read off its masks.
PIXEL_FORMAT pixel_format_of(const SDL_Surface* surface);

// A 320 x 240, 32-bit surface in memory, in the usual 0x00RRGGBB layout, for drawing without a
// window. Where SDL cannot make one it says so on standard error, after `program`, and returns
// null.
SDL_Surface* create_frame_surface(const char* program);

// frame_digest of the surface's pixels.
std::uint64_t surface_digest(const SDL_Surface* surface);
