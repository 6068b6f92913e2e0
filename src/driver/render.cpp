#include "render.h"

void render_frame(DEMO_STATE* demo, SDL_Surface* surface) {
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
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
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void draw_next_frame(DEMO_STATE* demo, SDL_Surface* surface) {
    advance_frame(demo);
    render_frame(demo, surface);
}

SDL_Surface* create_frame_surface() {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, kScreenWidth, kScreenHeight, 32, 0x00FF0000,
                                0x0000FF00, 0x000000FF, 0);
}
