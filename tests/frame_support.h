// Surfaces, renderers and the camera's rays, for the tests that draw frames.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "direction_chain.h"
#include "frame_digest.h"
#include "probe.h"
#include "surfaces.h"

namespace raydemo {

struct SURFACE_DELETER {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SURFACE = std::unique_ptr<SDL_Surface, SURFACE_DELETER>;

inline SURFACE frame_surface() {
    SURFACE surface(create_frame_surface("frame tests"));
    EXPECT_TRUE(surface);
    return surface;
}

inline std::uint64_t surface_digest(const SDL_Surface* surface) {
    return frame_digest(static_cast<const std::uint32_t*>(surface->pixels), surface->pitch);
}

// A pixel value that no frame has: the frame surfaces leave the top byte of a pixel unused, and a
// frame writes it as 0. A surface filled with it before a frame is drawn shows every pixel that
// the frame left unwritten, whatever the surface held before.
constexpr Uint32 kUnwritten = 0xA5F00F5A;
inline void fill_unwritten(SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] = kUnwritten;
}

// "" where two frames hold the same pixels; otherwise where the first difference in raster
// order lies, with both colours, and the segment of the direction chain it lies in.
inline std::string first_difference(const SDL_Surface* expected, const SDL_Surface* actual) {
    for (int raster_row = 0; raster_row < kScreenHeight; ++raster_row) {
        const int y = row_y(raster_row);
        for (int x = 0; x < kScreenWidth; ++x) {
            Uint32 want = static_cast<const Uint32*>(expected->pixels)[y * expected->pitch / 4 + x];
            Uint32 got = static_cast<const Uint32*>(actual->pixels)[y * actual->pitch / 4 + x];
            if (want == got) continue;
            std::ostringstream where;
            where << "pixel (" << x << ", " << y << ") ";
            if (got == kUnwritten || want == kUnwritten) {
                where << "was left unwritten by the " << (got == kUnwritten ? "second" : "first")
                      << " frame";
            } else {
                Uint8 r, g, b, r2, g2, b2;
                SDL_GetRGB(want, expected->format, &r, &g, &b);
                SDL_GetRGB(got, actual->format, &r2, &g2, &b2);
                where << "is (" << int(r2) << ", " << int(g2) << ", " << int(b2) << "), not ("
                      << int(r) << ", " << int(g) << ", " << int(b) << ")";
            }
            where << "; raster row " << raster_row << ", segment " << raster_row / kSegmentRows;
            return where.str();
        }
    }
    return "";
}

// The state in which every frame but the first starts: after the first frame, whose first
// pixels start from another z.
inline DEMO_STATE steady_state() {
    DEMO_STATE demo = start_demo();
    advance_frame(&demo);
    for (int y = kScreenHeight - 1; y >= 0; --y)
        for (int x = 0; x < kScreenWidth; ++x) {
            demo.camera_ray.dx = screen_plane_x(x);
            demo.camera_ray.dy = screen_plane_y(y);
            normalize_ray(&demo.camera_ray);
        }
    return demo;
}

// The camera ray of pixel (x, y) in every frame but the first, as the definition normalises it.
inline RAY steady_ray(int x, int y) {
    static const std::vector<RAY> rays = [] {
        std::vector<RAY> rays(kPixels);
        RAY ray = steady_state().camera_ray;
        for (int y = kScreenHeight - 1; y >= 0; --y)
            for (int x = 0; x < kScreenWidth; ++x) {
                ray.dx = screen_plane_x(x);
                ray.dy = screen_plane_y(y);
                normalize_ray(&ray);
                rays[y * kScreenWidth + x] = ray;
            }
        return rays;
    }();
    return rays[y * kScreenWidth + x];
}

} // namespace raydemo
