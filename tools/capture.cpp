// Renders chosen frames of a run off-screen and writes them as BMP files and/or digests.
#include <SDL.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame_digest.h"
#include "render.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: capture [--digest] [--bmp DIR] FRAME...\n"
                         "  FRAME: 1 is the first frame the demo draws\n");
    return 2;
}

bool parse_frame(const char* text, int* frame) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > 1000000) return false;
    *frame = static_cast<int>(value);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    bool digest = false;
    const char* bmp_dir = nullptr;
    std::vector<int> frames;
    for (int i = 1; i < argc; ++i) {
        int frame;
        if (std::strcmp(argv[i], "--digest") == 0) {
            digest = true;
        } else if (std::strcmp(argv[i], "--bmp") == 0 && i + 1 < argc) {
            bmp_dir = argv[++i];
        } else if (parse_frame(argv[i], &frame)) {
            frames.push_back(frame);
        } else {
            return usage();
        }
    }
    if (frames.empty() || (!digest && !bmp_dir)) return usage();

    SDL_Surface* surface = create_frame_surface();
    if (!surface) {
        std::fprintf(stderr, "capture: cannot create a frame surface: %s\n", SDL_GetError());
        return 1;
    }
    DEMO_STATE demo = start_demo();
    FAST_RENDERER* renderer = create_fast_renderer(usable_cores());
    int last = *std::max_element(frames.begin(), frames.end());
    int status = 0;
    // Every frame before the last is drawn too: each one's rays depend on the previous frame.
    for (int frame = 1; frame <= last && status == 0; ++frame) {
        draw_next_frame(renderer, &demo, surface);
        if (std::find(frames.begin(), frames.end(), frame) == frames.end()) continue;
        if (digest) std::printf("frame %d %016" PRIx64 "\n", frame, frame_digest(surface));
        if (bmp_dir) {
            std::string path = std::string(bmp_dir) + "/frame-" + std::to_string(frame) + ".bmp";
            if (SDL_SaveBMP(surface, path.c_str()) < 0) {
                std::fprintf(stderr, "capture: cannot write %s: %s\n", path.c_str(),
                             SDL_GetError());
                status = 1;
            }
        }
    }
    destroy_fast_renderer(renderer);
    SDL_FreeSurface(surface);
    return status;
}
