// Writes the demo's icon: as a Windows icon file, in 16, 32 and 48 pixels, for raydemo.exe's
// resources (packaging/raydemo.ico is this tool's output, and a test holds it to that); or as PNG
// files FOLDER/SIZE.png of 16 to 256 pixels, for the desktop's icon themes.
// usage: make-icon FILE.ico | make-icon --png FOLDER
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "icon.h"
#include "png_file.h"

namespace {

void put16(std::vector<unsigned char>* out, unsigned value) {
    out->push_back(value & 0xFF);
    out->push_back(value >> 8 & 0xFF);
}
void put32(std::vector<unsigned char>* out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// One image of the file: a bitmap of 32 bits a pixel, opaque, bottom row first, then its mask,
// all clear, a bit a pixel in rows of whole 32-bit words.
std::vector<unsigned char> bitmap(int side) {
    const std::vector<std::uint32_t> pixels = raydemo::icon_pixels(side);
    std::vector<unsigned char> image;
    if (pixels.empty()) return image;
    put32(&image, 40);
    put32(&image, side);
    put32(&image, 2 * side); // the bitmap and its mask
    put16(&image, 1);
    put16(&image, 32);
    for (int k = 0; k < 6; ++k)
        put32(&image, 0);
    for (int y = side - 1; y >= 0; --y)
        for (int x = 0; x < side; ++x)
            put32(&image, pixels[y * side + x] | 0xFF000000u);
    image.resize(image.size() + side * ((side + 31) / 32 * 4), 0);
    return image;
}

const char kNoMemory[] = "make-icon: not enough memory to draw the frame\n";

int write_png_icons(const std::string& folder) {
    for (int side : {16, 24, 32, 48, 64, 128, 256}) {
        const std::vector<std::uint32_t> pixels = raydemo::icon_pixels(side);
        if (pixels.empty()) {
            std::fputs(kNoMemory, stderr);
            return 1;
        }
        const std::string path = folder + "/" + std::to_string(side) + ".png";
        std::string why;
        if (!raydemo::write_png_file(path, side, side, pixels.data(), &why)) {
            std::fprintf(stderr, "make-icon: cannot write %s: %s\n", path.c_str(), why.c_str());
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--png") == 0) return write_png_icons(argv[2]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-icon FILE.ico | make-icon --png FOLDER\n");
        return 2;
    }
    const int sides[] = {16, 32, 48};
    std::vector<std::vector<unsigned char>> images;
    for (int side : sides) {
        images.push_back(bitmap(side));
        if (images.back().empty()) {
            std::fputs(kNoMemory, stderr);
            return 1;
        }
    }
    std::vector<unsigned char> file;
    put16(&file, 0);
    put16(&file, 1); // an icon
    put16(&file, images.size());
    std::uint32_t offset = 6 + 16 * images.size();
    for (size_t k = 0; k < images.size(); ++k) {
        file.push_back(sides[k]);
        file.push_back(sides[k]);
        file.push_back(0); // no palette
        file.push_back(0);
        put16(&file, 1);  // planes
        put16(&file, 32); // bits a pixel
        put32(&file, images[k].size());
        put32(&file, offset);
        offset += images[k].size();
    }
    for (const auto& image : images)
        file.insert(file.end(), image.begin(), image.end());
    FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(file.data(), 1, file.size(), out) != file.size() || std::fclose(out)) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
