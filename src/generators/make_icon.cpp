// Writes the demo's icon: as a Windows icon file, in 16, 32 and 48 pixels, for raydemo.exe's
// resources (packaging/raydemo.ico is this tool's output, and a test holds it to that); or as PNG
// files FOLDER/SIZE.png of 16 to 256 pixels, for the desktop's icon themes.
// usage: make-icon FILE.ico | make-icon --png FOLDER
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "icon.h"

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

// A PNG file of 8-bit RGB, its image data in zlib's stored blocks: a file that needs no library to
// write, so that the build machine of a cross build, which has no libraries of its own, writes it.
std::vector<unsigned char> stored_png(int side, const std::vector<std::uint32_t>& pixels) {
    std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto big32 = [](std::vector<unsigned char>* out, std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out->push_back(value >> shift & 0xFF);
    };
    auto chunk = [&](const char* type, const std::vector<unsigned char>& data) {
        std::vector<unsigned char> typed(type, type + 4);
        typed.insert(typed.end(), data.begin(), data.end());
        std::uint32_t crc = 0xFFFFFFFFu;
        for (unsigned char byte : typed) {
            crc ^= byte;
            for (int k = 0; k < 8; ++k)
                crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
        big32(&file, std::uint32_t(data.size()));
        file.insert(file.end(), typed.begin(), typed.end());
        big32(&file, crc ^ 0xFFFFFFFFu);
    };
    std::vector<unsigned char> header;
    big32(&header, side);
    big32(&header, side);
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, no interlace
    chunk("IHDR", header);
    // The rows, each after its filter byte, none; then zlib's stream of them, uncompressed.
    std::vector<unsigned char> raw;
    for (int y = 0; y < side; ++y) {
        raw.push_back(0);
        for (int x = 0; x < side; ++x) {
            const std::uint32_t pixel = pixels[y * side + x];
            raw.insert(raw.end(), {static_cast<unsigned char>(pixel >> 16),
                                   static_cast<unsigned char>(pixel >> 8),
                                   static_cast<unsigned char>(pixel)});
        }
    }
    std::vector<unsigned char> zlib = {0x78, 0x01};
    for (size_t at = 0; at < raw.size(); at += 65535) {
        const size_t length = std::min<size_t>(65535, raw.size() - at);
        zlib.push_back(at + length == raw.size() ? 1 : 0);
        zlib.insert(zlib.end(), {static_cast<unsigned char>(length),
                                 static_cast<unsigned char>(length >> 8),
                                 static_cast<unsigned char>(~length),
                                 static_cast<unsigned char>(~length >> 8)});
        zlib.insert(zlib.end(), raw.begin() + at, raw.begin() + at + length);
    }
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    big32(&zlib, b << 16 | a);
    chunk("IDAT", zlib);
    chunk("IEND", {});
    return file;
}

bool write_file(const std::string& path, const std::vector<unsigned char>& bytes) {
    FILE* out = std::fopen(path.c_str(), "wb");
    const bool written = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (out && std::fclose(out) != 0) return false;
    return written;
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
        if (!write_file(path, stored_png(side, pixels))) {
            std::fprintf(stderr, "make-icon: cannot write %s: %s\n", path.c_str(),
                         std::strerror(errno));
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
    if (!write_file(argv[1], file)) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
