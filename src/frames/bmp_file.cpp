#include "bmp_file.h"

#include <SDL.h>

#include "demo.h"

namespace raydemo {

const char* bmp_unavailable() { return nullptr; }

bool write_bmp_file(const std::string& path, const std::uint32_t* pixels, std::string* why) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceFrom(const_cast<std::uint32_t*>(pixels), kScreenWidth, kScreenHeight,
                                 32, kScreenWidth * 4, kRedMask, kGreenMask, kBlueMask, 0);
    const bool written = surface && SDL_SaveBMP(surface, path.c_str()) == 0;
    if (!written) *why = SDL_GetError();
    SDL_FreeSurface(surface);
    return written;
}

} // namespace raydemo
