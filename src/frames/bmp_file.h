// The capture tool's BMP files, which SDL writes, where the build has SDL.
#pragma once

#include <cstdint>
#include <string>

namespace raydemo {

// Why this build writes no BMP file, or null where it does.
const char* bmp_unavailable();

// Writes a 320 x 240 picture, a 0x00RRGGBB word a pixel, top row first, to a BMP file at `path`,
// as SDL_SaveBMP writes it. Where it cannot, returns false with the reason in `why`.
bool write_bmp_file(const std::string& path, const std::uint32_t* pixels, std::string* why);

} // namespace raydemo
