#include "surfaces.h"

#include <cstdio>

#include "frame_digest.h"

namespace {

// Pixels are written straight into the surface; some surfaces must be locked for that. The web's
// SDL copies a surface to its canvas when it is unlocked, so there every surface is.
bool must_lock(SDL_Surface* surface) {
#if defined(__EMSCRIPTEN__)
    (void)surface;
    return true;
#else
    return SDL_MUSTLOCK(surface);
#endif
}

struct SURFACE_LOCK {
    explicit SURFACE_LOCK(SDL_Surface* surface) : surface(surface) {
        if (must_lock(surface)) SDL_LockSurface(surface);
    }
    ~SURFACE_LOCK() {
        if (must_lock(surface)) SDL_UnlockSurface(surface);
    }
    SDL_Surface* surface;
};

} // namespace

PIXEL_FORMAT pixel_format_of(const SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    return pixel_format_from_masks(f->Rmask, f->Gmask, f->Bmask, f->Amask);
}

void render_frame(FAST_RENDERER* renderer, DEMO_STATE* demo, SDL_Surface* surface) {
    SURFACE_LOCK lock(surface);
    FRAME_TARGET target = {static_cast<std::uint32_t*>(surface->pixels), surface->pitch,
                           pixel_format_of(surface)};
    render_frame_fast(renderer, demo, target);
}

void render_frame_reference(DEMO_STATE* demo, SDL_Surface* surface) {
    SURFACE_LOCK lock(surface);
    Uint32* pixels = static_cast<Uint32*>(surface->pixels);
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

SDL_Surface* create_frame_surface(const char* program) {
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, kScreenWidth, kScreenHeight, 32,
                                                0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    if (!surface)
        std::fprintf(stderr, "%s: cannot create a frame surface: %s\n", program, SDL_GetError());
    return surface;
}

std::uint64_t surface_digest(const SDL_Surface* surface) {
    return frame_digest(static_cast<const std::uint32_t*>(surface->pixels), surface->pitch);
}
