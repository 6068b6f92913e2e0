/*
 * Packs the pixel words into RGB bytes, has libpng encode them in memory, and leaves the disk to
 * write_whole_file, so a failed encoding touches no file.
 */
#include "png_file.h"

#include <png.h>

#include <vector>

#include "frames.h"

namespace raydemo {

const char* png_unavailable() { return nullptr; }

bool write_png_file(const std::string& path, int width, int height, const std::uint32_t* pixels,
                    std::string* why) {
    std::vector<unsigned char> rgb;
    rgb.reserve(3 * width * height);
    // The top byte is dropped: 0x00FF8040 becomes FF, 80, 40.
    for (const std::uint32_t* pixel = pixels; pixel != pixels + width * height; ++pixel)
        rgb.insert(rgb.end(),
                   {static_cast<unsigned char>(*pixel >> 16),
                    static_cast<unsigned char>(*pixel >> 8), static_cast<unsigned char>(*pixel)});
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    // Made in memory, then written whole.
    png_alloc_size_t size = 0;
    // This first call only finds the size needed. The row stride of 0 tells libpng that rows
    // follow each other without padding, as they do in rgb.
    if (png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr)) {
        std::vector<unsigned char> bytes(size);
        if (png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr)) {
            bytes.resize(size);
            return write_whole_file(path, bytes, why);
        }
    }
    *why = image.message;
    return false;
}

} // namespace raydemo
