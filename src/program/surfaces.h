// Drawing the demo's frames into SDL surfaces.
#pragma once

#include <SDL.h>

#include "demo.h"
#include "fast_frame.h"

namespace raydemo {

// Pixels are written straight into a surface, and some surfaces must be locked for that: this one
// is, where it must be, for as long as the lock lives.
struct SURFACE_LOCK {
    explicit SURFACE_LOCK(SDL_Surface* surface);
    SURFACE_LOCK(const SURFACE_LOCK&) = delete;
    SURFACE_LOCK& operator=(const SURFACE_LOCK&) = delete;
    ~SURFACE_LOCK();
    SDL_Surface* surface;
    bool locked;
};

// Where the pixels of `surface`, which must be 320 x 240 at 32 bits per pixel, are written, and
// how SDL_MapRGB packs them, read off its masks. Valid while it is locked, if it must be.
FRAME_TARGET frame_target_of(SDL_Surface* surface);

// Draws the current frame into `surface`: the fast frame, which the demo runs.
void render_frame(FAST_RENDERER* renderer, DEMO_STATE* demo, SDL_Surface* surface);

// The same frame, one pixel after another (render_frame_reference in demo.h): the plain
// definition that the fast frame is held to.
void render_frame_reference(DEMO_STATE* demo, SDL_Surface* surface);

// One frame of the demo: advance the animation, then draw.
void draw_next_frame(FAST_RENDERER* renderer, DEMO_STATE* demo, SDL_Surface* surface);

// A 320 x 240, 32-bit surface in memory, in the usual 0x00RRGGBB layout, for drawing without a
// window. Where SDL cannot make one it says so on standard error, after `program`, and returns
// null.
SDL_Surface* create_frame_surface(const char* program);

} // namespace raydemo
