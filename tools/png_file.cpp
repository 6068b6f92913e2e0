/*
 * Writes a picture through libpng's simplified interface, whose image structure also brings back
 * the error text.
 */
#include "png_file.h"

#include <png.h>

#include "demo.h"

namespace raydemo {

const char* png_unavailable() { return nullptr; }

bool write_png_file(const std::string& path, const std::vector<unsigned char>& rgb,
                    std::string* why) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = kScreenWidth;
    image.height = kScreenHeight;
    image.format = PNG_FORMAT_RGB;
    // The second 0 is the row stride, meaning rows packed without padding.
    if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) return true;
    *why = image.message;
    return false;
}

} // namespace raydemo
