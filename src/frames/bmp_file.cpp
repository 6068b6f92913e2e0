#include "bmp_file.h"

#include <SDL.h>

#include <vector>

#include "demo.h"
#include "frames.h"

namespace raydemo {

const char* bmp_unavailable() { return nullptr; }

// SDL writes the file into memory, where its writes cannot fail unseen, and the file is written
// whole from there.
bool write_bmp_file(const std::string& path, const std::uint32_t* pixels, std::string* why) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceFrom(const_cast<std::uint32_t*>(pixels), kScreenWidth, kScreenHeight,
                                 32, kScreenWidth * 4, kRedMask, kGreenMask, kBlueMask, 0);
    // Room for the headers and the pixels at their widest.
    std::vector<unsigned char> bytes(1024 + 4 * kScreenWidth * kScreenHeight);
    SDL_RWops* memory = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    const bool saved = surface && memory && SDL_SaveBMP_RW(surface, memory, 0) == 0;
    if (saved) bytes.resize(static_cast<std::size_t>(SDL_RWtell(memory)));
    if (!saved) *why = SDL_GetError();
    if (memory) SDL_RWclose(memory);
    SDL_FreeSurface(surface);
    return saved && write_whole_file(path, bytes, why);
}

} // namespace raydemo
