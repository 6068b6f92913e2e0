#include "frames.h"

#include <cinttypes>
#include <cstdio>

#include "kernels.h"

namespace raydemo {

bool draw_frames(const char* program, const FAST_KERNELS& variant, int threads, int last,
                 FRAME_TARGET target, const std::function<bool(int frame)>& drawn) {
    RENDERER renderer(create_fast_renderer_for(threads, variant));
    if (!renderer) {
        std::fprintf(stderr, "%s: not enough memory to draw frames\n", program);
        return false;
    }
    DEMO_STATE demo = start_demo();
    for (int frame = 1; frame <= last; ++frame) {
        advance_frame(&demo);
        render_frame_fast(renderer.get(), &demo, target);
        if (!drawn(frame)) return false;
    }
    return true;
}

void print_frame_digest(int frame, FRAME_TARGET target) {
    std::printf("frame %d %016" PRIx64 "\n", frame, frame_digest(target.pixels, target.pitch));
}

} // namespace raydemo
