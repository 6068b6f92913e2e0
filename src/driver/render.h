// Drawing the demo's frames into SDL surfaces.
#pragma once

#include <SDL.h>

#include "demo.h"

// Draws the current frame into `surface`, which must be 320 x 240 at 32 bits per pixel.
void render_frame(DEMO_STATE* demo, SDL_Surface* surface);

// One frame of the demo: advance the animation, then draw.
void draw_next_frame(DEMO_STATE* demo, SDL_Surface* surface);

// A 320 x 240, 32-bit surface in memory, in the usual 0x00RRGGBB layout, for rendering without
// a window.
SDL_Surface* create_frame_surface();
