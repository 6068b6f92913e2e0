// Times the demo's frames off-screen, side by side in one run: the demo's frame with each variant
// of the fast frame's kernels that this processor runs, on one thread and on every core the
// process may use; the plain per-pixel path; and the chain of ray directions alone, one pixel
// after another, the part of the work that the fast frame runs in parallel, to which every path
// is compared.
//
// The demo draws its frames back to back, so each path is timed over blocks of consecutive
// frames, long enough for a core that sat idle through the other paths' blocks to come back to
// speed; the paths take turns block by block, so that the machine's slow and fast moments fall
// on all of them alike.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform.h"
#include "probe.h"
#include "surfaces.h"

namespace raydemo {

namespace {

constexpr int kBlockFrames = 60;

int usage() {
    std::fprintf(stderr,
                 "usage: benchmark [--frames N] [--threads T]\n"
                 "  N frames from the start of a run (default 360, one cycle)\n"
                 "  T threads besides one, instead of every usable core (default %d here)\n",
                 usable_cores());
    return 2;
}

bool parse_int(const char* text, int low, int high, int* value) {
    char* end = nullptr;
    long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < low || parsed > high) return false;
    *value = static_cast<int>(parsed);
    return true;
}

// One way of drawing frames, with its own run of the demo from the start.
struct PATH {
    std::string name;
    std::function<void(DEMO_STATE*)> draw;
    FAST_RENDERER* renderer = nullptr; // for the hand-overs it missed
    DEMO_STATE demo;
    std::vector<double> ms;
    double median = 0, fastest = 0;
};

double time_ms(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

void summarize(PATH* path) {
    std::vector<double> ms = path->ms;
    std::sort(ms.begin(), ms.end());
    path->median = ms[ms.size() / 2];
    path->fastest = ms.front();
}

std::string threads_name(int threads) {
    return std::to_string(threads) + (threads == 1 ? " thread" : " threads");
}

} // namespace

} // namespace raydemo

int main(int argc, char** argv) {
    using namespace raydemo;
    int frames = 360, threads = usable_cores();
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc) return usage();
        if (std::strcmp(argv[i], "--frames") == 0) {
            if (!parse_int(argv[i + 1], 1, 100000, &frames)) return usage();
        } else if (std::strcmp(argv[i], "--threads") == 0) {
            if (!parse_int(argv[i + 1], 1, 256, &threads)) return usage();
        } else {
            return usage();
        }
    }
    SDL_Surface* surface = create_frame_surface("benchmark");
    if (!surface) return 1;

    const DEMO_STATE start = start_demo();
    std::vector<RENDERER> renderers;
    std::vector<PATH> paths;
    auto add_path = [&](std::string name, std::function<void(DEMO_STATE*)> draw,
                        FAST_RENDERER* renderer) {
        PATH path;
        path.name = std::move(name);
        path.draw = std::move(draw);
        path.renderer = renderer;
        path.demo = start;
        paths.push_back(path);
    };
    for (int v = 0; v < fast_variant_count(); ++v) {
        const FAST_KERNELS& variant = fast_variant(v);
        if (!runs_here(variant)) continue;
        for (int count : threads > 1 ? std::vector<int>{1, threads} : std::vector<int>{1}) {
            renderers.emplace_back(create_fast_renderer_for(count, variant));
            FAST_RENDERER* renderer = renderers.back().get();
            if (!renderer) {
                std::fprintf(stderr, "benchmark: not enough memory for the renderers\n");
                return 1;
            }
            add_path(
                std::string(variant.name) + ", " + threads_name(renderer_threads(renderer)),
                [=](DEMO_STATE* demo) { render_frame(renderer, demo, surface); }, renderer);
        }
    }
    add_path(
        "per-pixel path", [&](DEMO_STATE* demo) { render_frame_reference(demo, surface); },
        nullptr);
    add_path(
        "sequential chain alone",
        [&](DEMO_STATE* demo) { run_direction_chain(renderers.front().get(), demo); }, nullptr);

    for (int block = 0; block < frames; block += kBlockFrames) {
        for (PATH& path : paths) {
            for (int frame = block; frame < std::min(frames, block + kBlockFrames); ++frame) {
                advance_frame(&path.demo);
                path.ms.push_back(time_ms([&] { path.draw(&path.demo); }));
            }
        }
    }
    for (PATH& path : paths)
        summarize(&path);
    const PATH& chain = paths.back();

    std::printf("%d frames, %d usable core%s, in blocks of %d frames taking turns\n", frames,
                usable_cores(), usable_cores() > 1 ? "s" : "", kBlockFrames);
    std::printf("  %-26s %10s %10s %10s %12s %14s\n", "", "median", "fastest", "frames/s",
                "x the chain", "missed/frame");
    for (const PATH& path : paths) {
        std::printf("  %-26s %7.3f ms %7.3f ms %10.0f %12.2f", path.name.c_str(), path.median,
                    path.fastest, 1000.0 / path.median, path.median / chain.median);
        if (path.renderer)
            std::printf(" %14.2f", double(renderer_handovers_missed(path.renderer)) / frames);
        std::printf("\n");
    }
    const RENDERER demos(create_fast_renderer(usable_cores()));
    std::printf("the demo draws with %s on %s\n", chosen_variant().name,
                threads_name(renderer_threads(demos.get())).c_str());
    SDL_FreeSurface(surface);
    return 0;
}
