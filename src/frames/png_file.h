// The capture tool's PNG files, where the build has libpng.
#pragma once

#include <cstdint>
#include <string>

namespace raydemo {

// Why this build writes no PNG file, or null where it does.
const char* png_unavailable();

// Writes a picture of `width` x `height` pixels, a 0x00RRGGBB word a pixel, top row first, to a
// PNG file at `path`. Where it cannot, returns false with the reason in `why`.
bool write_png_file(const std::string& path, int width, int height, const std::uint32_t* pixels,
                    std::string* why);

} // namespace raydemo
