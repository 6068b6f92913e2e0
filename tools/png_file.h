// The capture tool's PNG files, where the build has libpng.
#pragma once

#include <string>
#include <vector>

namespace raydemo {

// Why this build writes no PNG file, or null where it does.
const char* png_unavailable();

// Writes a 320 x 240 picture, 8-bit red, green and blue a pixel, top row first, to a PNG file at
// `path`. Where it cannot, returns false with the reason in `why`.
bool write_png_file(const std::string& path, const std::vector<unsigned char>& rgb,
                    std::string* why);

} // namespace raydemo
