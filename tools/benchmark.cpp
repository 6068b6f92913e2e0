// Times the demo's frames off-screen, side by side in one run: the demo's frame on one thread and
// on every core the process may use, the plain per-pixel path, and the chain of ray directions
// alone, one pixel after another, the part of the work that the fast path runs in parallel.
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

#include "fast_frame_probe.h"
#include "render.h"

namespace {

constexpr int kBlockFrames = 60;

int usage() {
    std::fprintf(stderr, "usage: benchmark [--frames N]\n"
                         "  N frames from the start of a run (default 360, one cycle)\n");
    return 2;
}

bool parse_int(const char* text, int low, int high, int* value) {
    char* end = nullptr;
    long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < low || parsed > high) return false;
    *value = static_cast<int>(parsed);
    return true;
}

struct RENDERER_DELETER {
    void operator()(FAST_RENDERER* renderer) const { destroy_fast_renderer(renderer); }
};

// One way of drawing frames, with its own run of the demo from the start.
struct PATH {
    std::string name;
    std::function<void(DEMO_STATE*)> draw;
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

} // namespace

int main(int argc, char** argv) {
    int frames = 360;
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc || std::strcmp(argv[i], "--frames") != 0 ||
            !parse_int(argv[i + 1], 1, 100000, &frames))
            return usage();
    }
    SDL_Surface* surface = create_frame_surface();
    if (!surface) {
        std::fprintf(stderr, "benchmark: cannot create a frame surface: %s\n", SDL_GetError());
        return 1;
    }
    const int cores = usable_cores();
    std::unique_ptr<FAST_RENDERER, RENDERER_DELETER> one(create_fast_renderer(1));
    std::unique_ptr<FAST_RENDERER, RENDERER_DELETER> all(create_fast_renderer(cores));

    const DEMO_STATE start = start_demo();
    std::vector<PATH> paths;
    auto add_path = [&](std::string name, std::function<void(DEMO_STATE*)> draw) {
        PATH path;
        path.name = std::move(name);
        path.draw = std::move(draw);
        path.demo = start;
        paths.push_back(path);
    };
    add_path("demo's frame, 1 thread",
             [&](DEMO_STATE* demo) { render_frame(one.get(), demo, surface); });
    if (cores > 1)
        add_path("demo's frame, " + std::to_string(cores) + " threads",
                 [&](DEMO_STATE* demo) { render_frame(all.get(), demo, surface); });
    add_path("per-pixel path", [&](DEMO_STATE* demo) { render_frame_reference(demo, surface); });
    add_path("sequential chain alone",
             [&](DEMO_STATE* demo) { run_direction_chain(one.get(), demo); });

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
    const PATH& plain = paths[paths.size() - 2];

    std::printf("%d frames, %d usable core%s; median and fastest frame\n", frames, cores,
                cores > 1 ? "s" : "");
    for (const PATH& path : paths)
        std::printf("  %-28s %7.3f ms %7.3f ms %8.1f frames/s\n", path.name.c_str(), path.median,
                    path.fastest, 1000.0 / path.median);
    std::printf("ratios of the medians\n");
    for (size_t i = 0; i + 2 < paths.size(); ++i) {
        std::printf("  %-28s %5.2f x the chain   1 / %4.1f of the per-pixel path\n",
                    paths[i].name.c_str(), paths[i].median / chain.median,
                    plain.median / paths[i].median);
    }
    std::printf("  %-28s %5.2f x the per-pixel path\n", chain.name.c_str(),
                chain.median / plain.median);
    std::printf("hand-overs missed per frame: %.2f on 1 thread",
                double(renderer_handovers_missed(one.get())) / frames);
    if (cores > 1)
        std::printf(", %.2f on %d", double(renderer_handovers_missed(all.get())) / frames, cores);
    std::printf("\n");
    SDL_FreeSurface(surface);
    return 0;
}
