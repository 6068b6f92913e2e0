/*
 * Draws demo frames into 32-bit SDL surfaces by two routes: one hands the whole frame to
 * render_frame_fast, the other calls shade_pixel for each pixel. Both hold the surface's lock
 * while they write. draw_next_frame advances the demo before it draws.
 */
#include "render.h"

namespace {

// Pixels are written straight into the surface; some surfaces must be locked for that.
struct SurfaceLock {
    explicit SurfaceLock(SDL_Surface* surface) : surface(surface) {
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    }
    ~SurfaceLock() {
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }
    SDL_Surface* surface;
};

} // namespace

PIXEL_FORMAT pixel_format_of(const SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    return {f->Rshift, f->Gshift, f->Bshift, f->Rloss, f->Gloss, f->Bloss, f->Amask};
}

void render_frame(FAST_RENDERER* renderer, DEMO_STATE* demo, SDL_Surface* surface) {
    // Locked before the pixel pointer is read, since SDL guarantees that pointer only under the
    // lock; the destructor unlocks on return.
    SurfaceLock lock(surface);
    FRAME_TARGET target = {static_cast<std::uint32_t*>(surface->pixels), surface->pitch,
                           pixel_format_of(surface)};
    render_frame_fast(renderer, demo, target);
}

void render_frame_reference(DEMO_STATE* demo, SDL_Surface* surface) {
    SurfaceLock lock(surface);
    Uint32* pixels = static_cast<Uint32*>(surface->pixels);
    // Bytes per row, padding included, hence the division by 4 below: a pitch of 1280 starts row 2
    // at index 640.
    int pitch = surface->pitch;
    for (int y = kScreenHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            RGB color = shade_pixel(demo, x, y);
            // Only the low 8 bits of each channel count: -1 shows as 255, 256 as 0.
            pixels[y * pitch / 4 + x] =
                SDL_MapRGB(surface->format, static_cast<Uint8>(color.r),
                           static_cast<Uint8>(color.g), static_cast<Uint8>(color.b));
        }
    }
}

void draw_next_frame(FAST_RENDERER* renderer, DEMO_STATE* demo, SDL_Surface* surface) {
    advance_frame(demo);
    render_frame(renderer, demo, surface);
}

SDL_Surface* create_frame_surface() {
    // The zero alpha mask leaves the top byte unused. The caller frees the surface; SDL returns
    // null on failure.
    return SDL_CreateRGBSurface(SDL_SWSURFACE, kScreenWidth, kScreenHeight, 32, 0x00FF0000,
                                0x0000FF00, 0x000000FF, 0);
}
