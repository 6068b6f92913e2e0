// The capture tool's frame digests, for node: the frames as the web build's code draws them,
// without SDL, which needs a page. Its output is capture --digest's, for holding the web build to
// the native one.
// usage: node web-digests.js FIRST-LAST
#include <cstdio>
#include <vector>

#include "frames.h"
#include "kernels.h"
#include "process.h"

int main(int argc, char** argv) {
    using namespace raydemo;
    int first = 0, last = 0;
    char end = 0;
    if (argc != 2 || std::sscanf(argv[1], "%d-%d%c", &first, &last, &end) != 2 || first < 1 ||
        last < first) {
        std::fprintf(stderr, "usage: web-digests FIRST-LAST\n");
        return 2;
    }
    // The capture tool's surface: 0x00RRGGBB.
    std::vector<std::uint32_t> pixels(kScreenWidth * kScreenHeight);
    const FRAME_TARGET target = {pixels.data(), kScreenWidth * 4,
                                 pixel_format_from_masks(kRedMask, kGreenMask, kBlueMask, 0)};
    const bool drawn =
        draw_frames("web-digests", chosen_variant(), usable_cores(), last, target, [&](int frame) {
            if (frame >= first) print_frame_digest(frame, target);
            return true;
        });
    return drawn ? 0 : 1;
}
