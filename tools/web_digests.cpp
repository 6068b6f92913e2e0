// The capture tool's frame digests, for node: the frames as the web build's code draws them,
// without SDL, which needs a page. Its output is capture --digest's, for holding the web build to
// the native one.
// usage: node web_digests.js FIRST-LAST
#include <cinttypes>
#include <cstdio>
#include <vector>

#include "fast_frame.h"
#include "frame_digest.h"

int main(int argc, char** argv) {
    int first = 0, last = 0;
    char end = 0;
    if (argc != 2 || std::sscanf(argv[1], "%d-%d%c", &first, &last, &end) != 2 || first < 1 ||
        last < first) {
        std::fprintf(stderr, "usage: web_digests FIRST-LAST\n");
        return 2;
    }
    // The capture tool's surface: 0x00RRGGBB.
    std::vector<std::uint32_t> pixels(kScreenWidth * kScreenHeight);
    const FRAME_TARGET target = {pixels.data(), kScreenWidth * 4,
                                 pixel_format_from_masks(0x00FF0000, 0x0000FF00, 0x000000FF, 0)};
    DEMO_STATE demo = start_demo();
    FAST_RENDERER* renderer = create_fast_renderer(frame_threads());
    if (!renderer) return 1;
    for (int frame = 1; frame <= last; ++frame) {
        advance_frame(&demo);
        render_frame_fast(renderer, &demo, target);
        if (frame >= first)
            std::printf("frame %d %016" PRIx64 "\n", frame,
                        frame_digest(pixels.data(), kScreenWidth * 4));
    }
    destroy_fast_renderer(renderer);
    return 0;
}
