// The capture tool as a user runs it: the same frame as PNG, as BMP and as raw pixels, and its
// frame ranges and usage errors.
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "golden_frames.h"
#include "test_support.h"

namespace raydemo {

namespace {

// Runs the capture tool with `arguments`; returns its exit status and standard output.
int capture(const std::string& arguments, std::string* output) {
    // The shell that popen starts splits this line at spaces, so a path inside the arguments must
    // not contain one. Standard error is dropped, so only the exit status tells a usage error from
    // success.
    std::string command = std::string(CAPTURE) + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[65536];
    // Reads to the end of the output before pclose, since closing early could kill a tool that is
    // still writing. Bytes are appended with their count, so zeros in raw pixels survive.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output->append(buffer, n);
    int status = pclose(pipe);
    // A tool killed by a signal gives -1, which matches neither the 0 nor the 2 the tests expect,
    // so a crash cannot pass as a usage error.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A picture's pixels as red, green and blue bytes, top row first.
using RGB_PIXELS = std::vector<unsigned char>;

// Returns an empty vector when the file cannot be read or decoded.
RGB_PIXELS decode_png(const std::string& path) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    RGB_PIXELS pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    EXPECT_EQ(320u, image.width);
    EXPECT_EQ(240u, image.height);
    return pixels;
}

RGB_PIXELS decode_bmp(const std::string& path) {
    SDL_Surface* bmp = SDL_LoadBMP(path.c_str());
    if (!bmp) return {};
    RGB_PIXELS pixels;
    for (int y = 0; y < bmp->h; ++y) {
        for (int x = 0; x < bmp->w; ++x) {
            // Rows are stepped by pitch, not by width, because SDL may pad them.
            const Uint8* at = static_cast<const Uint8*>(bmp->pixels) + y * bmp->pitch +
                              x * bmp->format->BytesPerPixel;
            // Puts the pixel together lowest byte first, so that one loop serves 3-byte and 4-byte
            // pixels; SDL_GetRGB then applies the surface's own masks.
            Uint32 value = 0;
            for (int byte = 0; byte < bmp->format->BytesPerPixel; ++byte)
                value |= Uint32(at[byte]) << (8 * byte);
            Uint8 r, g, b;
            SDL_GetRGB(value, bmp->format, &r, &g, &b);
            pixels.insert(pixels.end(), {r, g, b});
        }
    }
    SDL_FreeSurface(bmp);
    return pixels;
}

// Raw frames as the usage describes them: blue, green, red, unused.
RGB_PIXELS decode_raw(const std::string& raw, int frame_index) {
    RGB_PIXELS pixels;
    const size_t frame_bytes = 320 * 240 * 4;
    // The index counts frames within the output, not frame numbers: for 89-90, index 1 is frame
    // 90, from byte 307200 up to 614400. The caller must have checked the size of the output.
    for (size_t at = frame_index * frame_bytes; at < (frame_index + 1) * frame_bytes; at += 4)
        pixels.insert(pixels.end(), {static_cast<unsigned char>(raw[at + 2]),
                                     static_cast<unsigned char>(raw[at + 1]),
                                     static_cast<unsigned char>(raw[at])});
    return pixels;
}

} // namespace

TEST(Capture, PngBmpAndRawFramesHoldTheSamePixels) {
    TEMP_DIR dir;
    std::string output;
    ASSERT_EQ(0, capture("--png " + dir.path + " --bmp " + dir.path + " 90", &output));
    RGB_PIXELS png = decode_png(dir.file("frame-90.png"));
    // Checked first because two failed decodes would both be empty and compare equal.
    ASSERT_EQ(320u * 240 * 3, png.size());
    EXPECT_EQ(png, decode_bmp(dir.file("frame-90.bmp")));

    std::string raw;
    ASSERT_EQ(0, capture("--raw 89-90", &raw));
    ASSERT_EQ(2u * 320 * 240 * 4, raw.size());
    EXPECT_EQ(png, decode_raw(raw, 1));
    // The neighbouring frame must differ, or a wrong frame order would go unnoticed.
    EXPECT_NE(png, decode_raw(raw, 0));
}

TEST(Capture, FramesAndRanges) {
    std::string ranges, singles;
    // Frame 4 is asked for twice, out of order, yet four lines are expected: 1, 3, 4 and 5.
    ASSERT_EQ(0, capture("--digest 3-5 1 4", &ranges));
    ASSERT_EQ(0, capture("--digest 1 3 4 5", &singles));
    EXPECT_EQ(singles, ranges); // in frame order, each once
    EXPECT_EQ(4, std::count(ranges.begin(), ranges.end(), '\n'));
    char first[64];
    std::snprintf(first, sizeof first, "frame 1 %016llx\n",
                  static_cast<unsigned long long>(kGoldenFrames.at(1)));
    EXPECT_EQ(0u, ranges.find(first));

    for (const char* wrong : {"", "--digest", "--digest 0", "--digest 5-3", "--digest 1-",
                              "--digest -3", "--digest 2x", "--raw --digest 1", "1", "--bmp"}) {
        SCOPED_TRACE(wrong);
        std::string ignored;
        EXPECT_EQ(2, capture(wrong, &ignored));
    }
}

} // namespace raydemo
