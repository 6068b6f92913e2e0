// Times the demo's frames off-screen: the fast path the demo runs, the plain per-pixel path and
// the chain of ray directions alone, each over the same frames.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "fast_frame_probe.h"
#include "render.h"

namespace {

struct Timing {
    double median_ms;
    double min_ms;
};

int usage() {
    std::fprintf(stderr, "usage: benchmark [--frames N] [--threads 1|2]\n"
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

Timing summarize(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front()};
}

double time_ms(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

void report(const char* what, Timing t) {
    std::printf("%-28s median %7.3f ms   min %7.3f ms   %7.1f frames/s\n", what, t.median_ms,
                t.min_ms, 1000.0 / t.median_ms);
}

} // namespace

int main(int argc, char** argv) {
    int frames = 360, threads = 2;
    for (int i = 1; i < argc; ++i) {
        bool ok =
            i + 1 < argc &&
            ((std::strcmp(argv[i], "--frames") == 0 &&
              parse_int(argv[i + 1], 1, 100000, &frames)) ||
             (std::strcmp(argv[i], "--threads") == 0 && parse_int(argv[i + 1], 1, 2, &threads)));
        if (!ok) return usage();
        ++i;
    }
    SDL_Surface* surface = create_frame_surface();
    if (!surface) {
        std::fprintf(stderr, "benchmark: cannot create a frame surface: %s\n", SDL_GetError());
        return 1;
    }
    FAST_RENDERER* renderer = create_fast_renderer(threads);

    // Three runs from the start, advanced frame by frame side by side, so that the machine's
    // slow and fast moments fall on all three alike.
    DEMO_STATE fast_run = start_demo(), plain_run = fast_run, chain_run = fast_run;
    std::vector<double> fast_ms, plain_ms, chain_ms;
    for (int frame = 0; frame < frames; ++frame) {
        advance_frame(&fast_run);
        advance_frame(&plain_run);
        advance_frame(&chain_run);
        fast_ms.push_back(time_ms([&] { render_frame(renderer, &fast_run, surface); }));
        plain_ms.push_back(time_ms([&] { render_frame_reference(&plain_run, surface); }));
        chain_ms.push_back(time_ms([&] { run_direction_chain(renderer, &chain_run); }));
    }
    Timing fast = summarize(fast_ms), plain = summarize(plain_ms), chain = summarize(chain_ms);

    std::printf("%d frames, fast path on %d thread%s\n", frames, threads, threads > 1 ? "s" : "");
    report("fast path (the demo's)", fast);
    report("per-pixel path", plain);
    report("direction chain alone", chain);
    std::printf("fast / chain            %.2f\n", fast.median_ms / chain.median_ms);
    std::printf("per-pixel / fast        %.2f\n", plain.median_ms / fast.median_ms);
    std::printf("chain / per-pixel       %.2f\n", chain.median_ms / plain.median_ms);

    destroy_fast_renderer(renderer);
    SDL_FreeSurface(surface);
    return 0;
}
