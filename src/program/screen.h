// Where the demo's 320 x 240 frames are shown: straight in a window of that size, as the demo
// itself shows them; or, for raydemo, each pixel an N x N block, in a window or centred on a
// black screen, with the window's icon a frame of the demo.
#pragma once

#include <SDL.h>

namespace raydemo {

// The scales at which raydemo may show the picture: up to kLargestScale asked for, and without
// one, the largest up to kLargestWindowScale at which its window fits the screen.
constexpr int kLargestScale = 8;
constexpr int kLargestWindowScale = 3;

// What is shown, and where: the screen, the surface that frames are drawn into (the screen
// itself where it is the frame, pixel for pixel), and the scale and place of the picture on it.
struct SCREEN {
    SDL_Surface* screen = nullptr;
    SDL_Surface* frame = nullptr;
    bool fullscreen = false;
    int scale = 1, x = 0, y = 0;
};

// The largest whole scale, up to `largest`, at which 320 x 240 fits a screen of that size; at
// least 1; `largest` where the size is unknown (0).
int fitting_scale(int screen_width, int screen_height, int largest);

// Draws `frame`, 320 x 240 in the screen's pixel format, into `screen` with each pixel as a
// `scale` x `scale` block, its top left corner at (x, y). The screen must be locked where it must.
void draw_scaled(const SDL_Surface* frame, SDL_Surface* screen, int scale, int x, int y);

// The demo's own screen: a 320 x 240 window of 32 bits a pixel, double-buffered in hardware
// where it can be, drawn into straight. False where SDL cannot open it.
bool open_window_as_made(SCREEN* shown);

// raydemo's screen: a window of the scale asked for, or of the largest up to kLargestWindowScale
// that the desktop holds, or fullscreen at the desktop's size with the largest scale that fits,
// centred on black. A frame surface that the new screen can use is kept. False where SDL cannot
// give that screen.
bool open_screen(bool fullscreen, int scale_asked, int desktop_width, int desktop_height,
                 SCREEN* shown);

// Shows the frame drawn: widened onto the screen where it is not the screen itself, then flipped.
void present(const SCREEN& shown);

// Frees what open_screen made beside the screen, which SDL owns.
void close_screen(SCREEN* shown);

// Whether the key pressed asks raydemo for fullscreen or back: F11, or Alt and Enter.
bool toggles_fullscreen(const SDL_Event& event);

// The side of the window's icon, in pixels.
constexpr int kIconSide = 32;

// Gives the window its title, for the task bar and the desktop, and its icon, before the window
// opens.
void title_window(const char* title);

} // namespace raydemo
