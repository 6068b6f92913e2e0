/*
 * Enlarges the demo's frame by whole-number scales and makes the window's icon out of one frame.
 * fitting_scale finds the scale that draw_scaled can be given; make_icon has icon_pixels render
 * and shrink the picture, then copies the result into an SDL surface. Pixels are handled as 32-bit
 * words, while rows are reached through the surface's pitch in bytes, since a row may be longer
 * than its pixels.
 */
#include "picture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "fast_frame.h"
#include "kernels.h"
#include "surfaces.h"

namespace raydemo {

// Counts down from `largest` until both sides fit. On a 1920 x 1080 screen the width allows 6 but
// the height only 4 (240 x 4 = 960), so the result is at most 4. The loop stops at 1 even where
// the frame is larger than the screen.
int fitting_scale(int screen_width, int screen_height, int largest) {
    if (screen_width <= 0 || screen_height <= 0) return largest;
    int scale = largest;
    while (scale > 1 &&
           (kScreenWidth * scale > screen_width || kScreenHeight * scale > screen_height))
        --scale;
    return scale;
}

void draw_scaled(const SDL_Surface* frame, SDL_Surface* screen, int scale, int x, int y) {
    // Each row of the frame is widened once, into the first of its rows on the screen, and that
    // row copied into the others.
    for (int frame_y = 0; frame_y < kScreenHeight; ++frame_y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(
            static_cast<const Uint8*>(frame->pixels) + frame_y * frame->pitch);
        // The pitch counts bytes, so the row is found on a byte pointer; x counts pixels and is
        // added after the cast. Nothing is clipped: the scaled picture must lie within the screen.
        Uint8* first = static_cast<Uint8*>(screen->pixels) + (y + frame_y * scale) * screen->pitch;
        auto* to = reinterpret_cast<std::uint32_t*>(first) + x;
        for (int frame_x = 0; frame_x < kScreenWidth; ++frame_x)
            for (int k = 0; k < scale; ++k)
                to[frame_x * scale + k] = from[frame_x];
        // `first` is the start of the screen's row, not of the picture, hence the 4 * x bytes that
        // leave the margin untouched.
        for (int k = 1; k < scale; ++k)
            std::memcpy(first + k * screen->pitch + 4 * x, to, 4 * kScreenWidth * scale);
    }
}

std::vector<std::uint32_t> icon_pixels(int side) {
    constexpr int kFrame = 90, kLeft = 50, kTop = 0, kSquare = 190;
    std::vector<std::uint32_t> icon;
    SDL_Surface* frame = create_frame_surface("raydemo");
    if (!frame) return icon;
    RENDERER renderer(create_fast_renderer_for(1, chosen_variant()));
    if (renderer) {
        DEMO_STATE demo = start_demo();
        // The state moves on one step per frame, so frame 90 is reached by drawing all those
        // before it.
        for (int n = 1; n <= kFrame; ++n)
            draw_next_frame(renderer.get(), &demo, frame);
        // Each of the icon's pixels is the mean of the part of the square that it stands for, or,
        // in an icon larger than the square, the one pixel of the square that it lies in.
        auto span = [side](int start, int k) {
            // At side 32, k = 0 spans 0 to 5 and k = 1 spans 5 to 11: each span ends where the
            // next begins, so no pixel is lost or counted twice. At side 380, k = 0 would span 0
            // to 0; the max makes it one pixel, which also keeps `count` from being zero.
            const int first = start + k * kSquare / side;
            return std::make_pair(first, std::max(first + 1, start + (k + 1) * kSquare / side));
        };
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                unsigned sum[3] = {}, count = 0;
                const auto rows = span(kTop, y), columns = span(kLeft, x);
                for (int fy = rows.first; fy < rows.second; ++fy)
                    for (int fx = columns.first; fx < columns.second; ++fx, ++count) {
                        const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(
                            static_cast<const Uint8*>(frame->pixels) + fy * frame->pitch)[fx];
                        // Shifts of 16, 8 and 0 take red, green and blue in turn.
                        for (int c = 0; c < 3; ++c)
                            sum[c] += pixel >> (16 - 8 * c) & 0xFF;
                    }
                icon.push_back((sum[0] / count) << 16 | (sum[1] / count) << 8 | sum[2] / count);
            }
        }
    }
    // Reached with or without a renderer, so the frame is freed either way.
    SDL_FreeSurface(frame);
    return icon;
}

SDL_Surface* make_icon() {
    constexpr int kSide = 32;
    const std::vector<std::uint32_t> pixels = icon_pixels(kSide);
    if (pixels.empty()) return nullptr;
    // The masks match the 0x00RRGGBB of icon_pixels, so rows can be copied as they are; an alpha
    // mask of 0 means no alpha channel.
    SDL_Surface* icon = SDL_CreateRGBSurface(SDL_SWSURFACE, kSide, kSide, 32, 0x00FF0000,
                                             0x0000FF00, 0x000000FF, 0);
    if (!icon) return nullptr;
    for (int y = 0; y < kSide; ++y)
        std::memcpy(static_cast<Uint8*>(icon->pixels) + y * icon->pitch, &pixels[y * kSide],
                    4 * kSide);
    // The surface is the caller's to free.
    return icon;
}

} // namespace raydemo
