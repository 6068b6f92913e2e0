// The demo's 320 x 240 frame as raydemo shows it: each pixel an N x N block, in a window or
// centred on a black screen; and the window's icon, a frame of the demo.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace raydemo {

// The largest whole scale, up to `largest`, at which 320 x 240 fits a screen of that size; at
// least 1; `largest` where the size is unknown (0).
int fitting_scale(int screen_width, int screen_height, int largest);

// Draws `frame`, 320 x 240 in the screen's pixel format, into `screen` with each pixel as a
// `scale` x `scale` block, its top left corner at (x, y). The screen must be locked where it must.
void draw_scaled(const SDL_Surface* frame, SDL_Surface* screen, int scale, int x, int y);

// The demo's icon, `side` pixels square, top row first, each 0x00RRGGBB: frame 90, the white
// sphere with two red ones above the scroller's text, the square about them scaled to it. Empty
// where there is no memory to draw the frame.
std::vector<std::uint32_t> icon_pixels(int side);

// The icon, 32 x 32, for the window; null where SDL cannot make the surface.
SDL_Surface* make_icon();

} // namespace raydemo
