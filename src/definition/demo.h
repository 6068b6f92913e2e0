// The demo's state, the work of one frame and the steps of one pixel, free of any window or
// device: where a reader of the definition starts.
#pragma once

#include "pixels.h"
#include "records.h"

namespace raydemo {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;
constexpr int kSphereCount = 7;
constexpr int kFrameCycle = 360;
constexpr int kScrollStep = 4;

struct DEMO_STATE {
    SPHERE spheres[kSphereCount];
    LIGHT scene_light;
    // One ray for every pixel of every frame: its z direction carries over from pixel to pixel.
    RAY camera_ray;
    int frame_angle;   // 0 to 359
    int scroll_offset; // pixels, a multiple of kScrollStep below scroll_period
    int scroll_period; // 28 pixels per character of the scroller text
};

// The start-up layout of the scene and counters; also lays the scroller text out.
DEMO_STATE start_demo();

// Where the camera aims for column x and row y: the pixel's centre on a plane at distance 1.
inline double screen_plane_x(int x) { return x * (1.0 / 240) + 1.0 / 480 - 2.0 / 3; }
inline double screen_plane_y(int y) { return y * (1.0 / 240) + 1.0 / 480 - 1.0 / 2; }

// Advances the counters and moves the scene; called before each frame is drawn.
void advance_frame(DEMO_STATE* demo);

// The displayed colour of pixel (x, y), before narrowing to 8 bits. Pixels must be asked for in
// raster order, bottom row first and left to right, since each ray inherits the previous z.
RGB shade_pixel(DEMO_STATE* demo, int x, int y);

// Draws the current frame into `target`, one pixel after another in raster order, each pixel the
// colour shade_pixel gives it, packed by map_pixel: the plain definition of a frame, which the
// fast frame is held to.
void render_frame_reference(DEMO_STATE* demo, FRAME_TARGET target);

} // namespace raydemo
