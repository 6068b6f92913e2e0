/*
 * Ties the renderers, which write to plain memory, to SDL surfaces: each drawing call locks the
 * surface, describes its memory as a FRAME_TARGET and renders into that.
 */
#include "surfaces.h"

#include <cstdio>

#include "platform.h"

namespace raydemo {

// Only a lock that was both needed and obtained is recorded, so the destructor never unlocks
// without one.
SURFACE_LOCK::SURFACE_LOCK(SDL_Surface* surface)
    : surface(surface), locked(must_lock(surface) && SDL_LockSurface(surface) == 0) {}

SURFACE_LOCK::~SURFACE_LOCK() {
    if (locked) SDL_UnlockSurface(surface);
}

FRAME_TARGET frame_target_of(SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    return {static_cast<std::uint32_t*>(surface->pixels), surface->pitch,
            pixel_format_from_masks(f->Rmask, f->Gmask, f->Bmask, f->Amask)};
}

void render_frame(FAST_RENDERER* renderer, DEMO_STATE* demo, SDL_Surface* surface) {
    SURFACE_LOCK lock(surface);
    // The target is taken after the lock, because SDL may set a surface's pixels pointer only
    // then.
    render_frame_fast(renderer, demo, frame_target_of(surface));
}

void render_frame_reference(DEMO_STATE* demo, SDL_Surface* surface) {
    SURFACE_LOCK lock(surface);
    // The FRAME_TARGET argument picks the overload from demo.h, so this does not call itself.
    render_frame_reference(demo, frame_target_of(surface));
}

void draw_next_frame(FAST_RENDERER* renderer, DEMO_STATE* demo, SDL_Surface* surface) {
    advance_frame(demo);
    render_frame(renderer, demo, surface);
}

SDL_Surface* create_frame_surface(const char* program) {
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, kScreenWidth, kScreenHeight, 32,
                                                kRedMask, kGreenMask, kBlueMask, 0);
    if (!surface)
        std::fprintf(stderr, "%s: cannot create a frame surface: %s\n", program, SDL_GetError());
    return surface;
}

} // namespace raydemo
