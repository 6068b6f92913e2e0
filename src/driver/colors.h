// The colour scheme: a procedural pattern chosen by the shade, then the scroller's inversion.
#pragma once

#include "records.h"

// Replaces a shaded colour by stripes, bands or the moving background bars. The channels of
// the result may lie outside 0..255; they are narrowed only when the pixel is stored.
RGB rasterbar_color(RGB shade, int x, int y, int frame_angle);

// Inverts every channel (v becomes 255 - v) where the waving scroller text covers (x, y).
RGB scroller_invert(RGB color, int x, int y, int scroll_offset);

// The scroller's row for screen pixel (x, y): a fixed staircase wave of 32 steps.
int scroller_wave_y(int x, int y);
