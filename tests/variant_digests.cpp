// The digests of frames 1 to LAST as every variant of the fast frame that this processor runs
// draws them, one line a frame, "<variant> frame N <digest>": for holding the Windows build's
// frames to the native build's, kernel by kernel.
// usage: variant-digests LAST
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "frames.h"
#include "kernels.h"
#include "platform.h"

int main(int argc, char** argv) {
    using namespace raydemo;
    const int last = argc == 2 ? std::atoi(argv[1]) : 0;
    if (last < 1) {
        std::fprintf(stderr, "usage: variant-digests LAST\n");
        return 2;
    }
    std::vector<std::uint32_t> pixels(kScreenWidth * kScreenHeight);
    const FRAME_TARGET target = {pixels.data(), kScreenWidth * 4,
                                 pixel_format_from_masks(kRedMask, kGreenMask, kBlueMask, 0)};
    for (int v = 0; v < fast_variant_count(); ++v) {
        const FAST_KERNELS& variant = fast_variant(v);
        if (!runs_here(variant)) continue;
        const bool drawn =
            draw_frames("variant-digests", variant, usable_cores(), last, target, [&](int frame) {
                std::printf("%s ", variant.name);
                print_frame_digest(frame, target);
                return true;
            });
        if (!drawn) return 1;
    }
    return 0;
}
