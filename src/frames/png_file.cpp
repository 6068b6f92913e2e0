#include "png_file.h"

#include <png.h>

#include <vector>

namespace raydemo {

const char* png_unavailable() { return nullptr; }

bool write_png_file(const std::string& path, int width, int height, const std::uint32_t* pixels,
                    std::string* why) {
    std::vector<unsigned char> rgb;
    rgb.reserve(3 * width * height);
    for (const std::uint32_t* pixel = pixels; pixel != pixels + width * height; ++pixel)
        rgb.insert(rgb.end(),
                   {static_cast<unsigned char>(*pixel >> 16),
                    static_cast<unsigned char>(*pixel >> 8), static_cast<unsigned char>(*pixel)});
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) return true;
    *why = image.message;
    return false;
}

} // namespace raydemo
