// The demo's icon: a frame of the demo, the square about its spheres scaled to the icon's size.
#pragma once

#include <cstdint>
#include <vector>

namespace raydemo {

// The icon, `side` pixels square, top row first, each 0x00RRGGBB: frame 90, the white sphere with
// two red ones above the scroller's text. Empty where there is no memory to draw the frame.
std::vector<std::uint32_t> icon_pixels(int side);

} // namespace raydemo
