/*
 * Opens the SDL screen and shows frames on it, either drawn straight into it or scaled up from a
 * smaller surface. open_window_as_made or open_screen fills a SCREEN, frames are drawn into its
 * frame surface, and present scales that up where needed and flips. Throughout, frame equal to
 * screen means that there is nothing to scale and nothing to free, since SDL owns the screen.
 */
#include "screen.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "demo.h"
#include "icon.h"
#include "surfaces.h"

namespace raydemo {

// Tries scales from the largest down: for 800 x 600 and at most 3, 960 x 720 is too big and 640 x
// 480 fits, giving 2. It stops at 1 even where that does not fit.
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
        // The pitch counts bytes, so rows are found through byte pointers, while x counts pixels.
        // At scale 3 and y 24, frame row 5 starts at screen row 39.
        Uint8* first = static_cast<Uint8*>(screen->pixels) + (y + frame_y * scale) * screen->pitch;
        auto* to = reinterpret_cast<std::uint32_t*>(first) + x;
        for (int frame_x = 0; frame_x < kScreenWidth; ++frame_x)
            for (int k = 0; k < scale; ++k)
                to[frame_x * scale + k] = from[frame_x];
        for (int k = 1; k < scale; ++k)
            std::memcpy(first + k * screen->pitch + 4 * x, to, 4 * kScreenWidth * scale);
    }
}

bool open_window_as_made(SCREEN* shown) {
    SDL_Surface* screen =
        SDL_SetVideoMode(kScreenWidth, kScreenHeight, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (!screen) return false;
    *shown = {};
    shown->screen = shown->frame = screen;
    return true;
}

namespace {

// Whether frames can be drawn straight into the screen: it is 320 x 240, shown at scale 1.
bool screen_is_the_frame(const SCREEN& shown) {
    return shown.scale == 1 && shown.screen->w == kScreenWidth && shown.screen->h == kScreenHeight;
}

bool same_masks(const SDL_PixelFormat* a, const SDL_PixelFormat* b) {
    return a->Rmask == b->Rmask && a->Gmask == b->Gmask && a->Bmask == b->Bmask;
}

} // namespace

bool open_screen(bool fullscreen, int scale_asked, int desktop_width, int desktop_height,
                 SCREEN* shown) {
    int width, height, scale;
    Uint32 flags = SDL_SWSURFACE;
    // Without a known desktop size, a request for fullscreen opens a window instead, and
    // shown->fullscreen says so.
    if (fullscreen && desktop_width > 0 && desktop_height > 0) {
        width = desktop_width, height = desktop_height;
        scale = fitting_scale(width, height, kLargestScale);
        flags |= SDL_FULLSCREEN;
    } else {
        scale = scale_asked ? scale_asked
                            : fitting_scale(desktop_width, desktop_height, kLargestWindowScale);
        width = kScreenWidth * scale, height = kScreenHeight * scale;
    }
    SDL_Surface* screen = SDL_SetVideoMode(width, height, 32, flags);
    // SDL may give another size than asked: a larger screen will do, as the picture is centred,
    // but a smaller one would have draw_scaled write past its edges.
    if (!screen || screen->w < kScreenWidth * scale || screen->h < kScreenHeight * scale ||
        screen->format->BytesPerPixel != 4)
        return false;
    // present writes only the picture's own pixels, so the borders stay black from this one fill.
    SDL_FillRect(screen, nullptr, 0);
    SDL_Surface* frame = shown->frame != shown->screen ? shown->frame : nullptr;
    shown->screen = screen;
    shown->fullscreen = (flags & SDL_FULLSCREEN) != 0;
    shown->scale = scale;
    // On a 1920 x 1080 desktop the scale is 4 and the picture 1280 x 960, which puts it at (320,
    // 60).
    shown->x = (screen->w - kScreenWidth * scale) / 2;
    shown->y = (screen->h - kScreenHeight * scale) / 2;
    if (screen_is_the_frame(*shown)) {
        SDL_FreeSurface(frame);
        shown->frame = screen;
        return true;
    }
    // draw_scaled copies pixels without converting them, so a kept surface must have the new
    // screen's masks.
    if (!frame || !same_masks(frame->format, screen->format)) {
        SDL_FreeSurface(frame);
        const SDL_PixelFormat* f = screen->format;
        frame = SDL_CreateRGBSurface(SDL_SWSURFACE, kScreenWidth, kScreenHeight, 32, f->Rmask,
                                     f->Gmask, f->Bmask, 0);
    }
    // Stored even when null, so that a surface freed above is not left in the SCREEN.
    shown->frame = frame;
    return frame != nullptr;
}

void present(const SCREEN& shown) {
    if (shown.frame != shown.screen) {
        // The inner block ends the lock before SDL_Flip, which must not be called on a locked
        // surface.
        SURFACE_LOCK lock(shown.screen);
        draw_scaled(shown.frame, shown.screen, shown.scale, shown.x, shown.y);
    }
    SDL_Flip(shown.screen);
}

void close_screen(SCREEN* shown) {
    if (shown->frame != shown->screen) SDL_FreeSurface(shown->frame);
    shown->frame = nullptr;
}

bool toggles_fullscreen(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN) return false;
    const SDLKey key = event.key.keysym.sym;
    return key == SDLK_F11 || (key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT));
}

void title_window(const char* title) {
    constexpr int kSide = kIconSide;
    SDL_WM_SetCaption(title, title);
    const std::vector<std::uint32_t> pixels = icon_pixels(kSide);
    if (pixels.empty()) return;
    SDL_Surface* icon =
        SDL_CreateRGBSurface(SDL_SWSURFACE, kSide, kSide, 32, kRedMask, kGreenMask, kBlueMask, 0);
    if (!icon) return;
    // Row by row, since the surface's pitch may be more than the 128 bytes of a row.
    for (int y = 0; y < kSide; ++y)
        std::memcpy(static_cast<Uint8*>(icon->pixels) + y * icon->pitch, &pixels[y * kSide],
                    4 * kSide);
    SDL_WM_SetIcon(icon, nullptr);
    SDL_FreeSurface(icon);
}

} // namespace raydemo
