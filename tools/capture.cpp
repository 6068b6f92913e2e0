// Renders chosen frames of a run off-screen, exactly as the demo draws them, and writes them out:
// as digests, as BMP or PNG files, or as raw pixels on standard output for a video encoder.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frames.h"
#include "kernels.h"
#include "platform.h"
#include "png_file.h"
#include "surfaces.h"

namespace raydemo {

namespace {

// Frames from the start of a run: a cycle of the animation is 360 of them, a pass of the scroller
// 6888.
constexpr int kLastFrame = 1000000;

struct OPTIONS {
    bool digest = false;
    bool raw = false;
    const char* bmp_dir = nullptr;
    const char* png_dir = nullptr;
    // Entry 0 stands for no frame and stays false, since parse_number refuses 0. The size is thus
    // one more than the highest frame asked for, which is how main finds where to stop.
    std::vector<bool> wanted = std::vector<bool>(1); // by frame number
};

int usage() {
    std::fprintf(stderr,
                 "usage: capture [--digest] [--bmp DIR] [--png DIR] [--raw] FRAMES...\n"
                 "  FRAMES: frame numbers and ranges such as 1-360; 1 is the first frame the demo "
                 "draws\n"
                 "  --digest   print \"frame N <digest>\" for each frame\n"
                 "  --bmp DIR  write DIR/frame-N.bmp\n"
                 "  --png DIR  write DIR/frame-N.png\n"
                 "  --raw      write each frame to standard output: 320 x 240 pixels, top row "
                 "first, 4 bytes\n"
                 "             each in the order blue, green, red, unused (ffmpeg's bgr0)\n");
    return 2;
}

// Reads the characters from text up to end as decimal digits alone: an empty stretch, a sign or a
// space fails. Each digit shifts the value by ten, so "360" goes 3, 36, 360.
bool parse_number(const char* text, const char* end, int* number) {
    if (text == end) return false;
    long value = 0;
    for (const char* c = text; c != end; ++c) {
        if (*c < '0' || *c > '9') return false;
        value = value * 10 + (*c - '0');
        // Tested after each digit rather than once at the end, so the value is at most 10,000,009
        // before it is refused and cannot overflow, however long the argument.
        if (value > kLastFrame) return false;
    }
    *number = static_cast<int>(value);
    // A zero has been stored by now even though the answer is false, so callers use the number
    // only on true.
    return *number >= 1;
}

// Adds "N" or "N-M" to the wanted frames.
bool parse_frames(const char* text, OPTIONS* options) {
    const char* end = text + std::strlen(text);
    const char* dash = std::strchr(text, '-');
    int first, last;
    // "5" becomes the range 5 to 5, and "3-7" is split at its first dash. "-5" fails on its empty
    // first half, "1-2-3" on the dash left in its second, and "7-3" on its order.
    if (!dash) {
        if (!parse_number(text, end, &first)) return false;
        last = first;
    } else if (!parse_number(text, dash, &first) || !parse_number(dash + 1, end, &last) ||
               last < first) {
        return false;
    }
    // Only ever grows, so "1-360" followed by "5" keeps its 361 entries. New entries start false,
    // and overlapping ranges merely set the same ones again.
    if (options->wanted.size() <= static_cast<size_t>(last)) options->wanted.resize(last + 1);
    for (int frame = first; frame <= last; ++frame)
        options->wanted[frame] = true;
    return true;
}

// Options and frames may come in any order. A directory option takes the next argument whatever it
// looks like; as the last argument it falls through to parse_frames, which rejects it for its
// leading dash, and main prints the usage.
bool parse_options(int argc, char** argv, OPTIONS* options) {
    bool frames = false;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--digest") {
            options->digest = true;
        } else if (option == "--raw") {
            options->raw = true;
        } else if (option == "--bmp" && i + 1 < argc) {
            options->bmp_dir = argv[++i];
        } else if (option == "--png" && i + 1 < argc) {
            options->png_dir = argv[++i];
        } else if (parse_frames(argv[i], options)) {
            frames = true;
        } else {
            return false;
        }
    }
    // Digests and raw frames would share standard output.
    bool output = options->digest || options->raw || options->bmp_dir || options->png_dir;
    return frames && output && !(options->digest && options->raw);
}

std::string frame_path(const char* dir, int frame, const char* extension) {
    return std::string(dir) + "/frame-" + std::to_string(frame) + extension;
}

// The frame's pixels as 8-bit red, green and blue, top row first.
std::vector<unsigned char> rgb_pixels(const SDL_Surface* surface) {
    std::vector<unsigned char> rgb;
    rgb.reserve(kScreenWidth * kScreenHeight * 3);
    for (int y = 0; y < kScreenHeight; ++y) {
        // The pitch counts bytes and may exceed the width times 4, so the row is found with byte
        // arithmetic before its pixels are read as 32-bit values.
        const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < kScreenWidth; ++x) {
            Uint8 r, g, b;
            // SDL unpacks the channels by the surface's own format, so the order red, green, blue
            // holds whatever the masks are.
            SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[x], surface->format, &r, &g, &b);
            rgb.insert(rgb.end(), {r, g, b});
        }
    }
    return rgb;
}

bool write_png(const SDL_Surface* surface, const std::string& path) {
    std::string why;
    if (write_png_file(path, rgb_pixels(surface), &why)) return true;
    std::fprintf(stderr, "capture: cannot write %s: %s\n", path.c_str(), why.c_str());
    return false;
}

bool write_bmp(SDL_Surface* surface, const std::string& path) {
    if (SDL_SaveBMP(surface, path.c_str()) == 0) return true;
    std::fprintf(stderr, "capture: cannot write %s: %s\n", path.c_str(), SDL_GetError());
    return false;
}

// Goes row by row so that padding between rows, if the pitch has some, stays out of the stream:
// the reader finds frames only by their fixed size.
bool write_raw(const SDL_Surface* surface) {
    for (int y = 0; y < kScreenHeight; ++y) {
        const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        if (std::fwrite(row, 4, kScreenWidth, stdout) != kScreenWidth) {
            std::fprintf(stderr, "capture: cannot write to standard output\n");
            return false;
        }
    }
    return true;
}

// Outputs can be combined in one run. The first that fails ends the frame, and its false also ends
// the run through draw_frames.
bool write_frame(const OPTIONS& options, int frame, SDL_Surface* surface) {
    if (options.digest) print_frame_digest(frame, frame_target_of(surface));
    if (options.raw && !write_raw(surface)) return false;
    if (options.bmp_dir && !write_bmp(surface, frame_path(options.bmp_dir, frame, ".bmp")))
        return false;
    if (options.png_dir && !write_png(surface, frame_path(options.png_dir, frame, ".png")))
        return false;
    return true;
}

} // namespace

} // namespace raydemo

int main(int argc, char** argv) {
    using namespace raydemo;
    OPTIONS options;
    if (!parse_options(argc, argv, &options)) return usage();
    // Asked before anything is drawn, so a build that cannot write PNG files says so at once
    // instead of at the first wanted frame.
    if (options.png_dir && png_unavailable()) {
        std::fprintf(stderr, "capture: --png: %s\n", png_unavailable());
        return 2;
    }
    // Must precede the first raw frame: a text-mode stream, as on Windows, would expand each byte
    // of value 10 into two and shift the pixels after it.
    if (options.raw) set_binary_standard_output();
    SDL_Surface* surface = create_frame_surface("capture");
    if (!surface) return 1;
    // A surface in memory needs no lock: its pixels stay where they are.
    const int last = static_cast<int>(options.wanted.size()) - 1;
    // The run ends at the highest wanted frame, which keeps the lookup in range. Unwanted frames
    // are drawn too but answer true without output: for "3-4", frames 1 and 2 pass silently.
    const bool written = draw_frames(
        "capture", chosen_variant(), usable_cores(), last, frame_target_of(surface),
        [&](int frame) { return !options.wanted[frame] || write_frame(options, frame, surface); });
    SDL_FreeSurface(surface);
    return written ? 0 : 1;
}
