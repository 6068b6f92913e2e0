// Times the demo's frames, side by side in one run: the demo's frame with each variant of the
// fast frame's kernels that this processor runs, on one thread and on every core the process may
// use, off-screen; the demo's own frame loop, events, animation, drawing into the window's surface
// and flip, on SDL's dummy drivers, timed from one flip to the next, as the demo runs it; the plain
// per-pixel path; and the chain of ray directions alone, one pixel after another, the part of the
// work that the fast frame runs in parallel, to which every path is compared.
//
// Each variant's frame is also given as a multiple of its divider floor: the time this
// processor's divider takes for the vector divisions and square roots that the frame asks of it,
// counted by a build of the kernels that counts them, at the pace measured in the same lanes at
// the start (divider.h).
//
// The demo draws its frames back to back, so each path is timed over blocks of consecutive
// frames, long enough for a core that sat idle through the other paths' blocks to come back to
// speed; the paths take turns block by block, so that the machine's slow and fast moments fall
// on all of them alike. Beside each frame's wall time, the CPU time the whole process took for it,
// every thread's, and the 99th percentile of the frame times.
//
// What a person pays: with --paced HZ, the demo's loop asked for frames at that rate, as a
// display's refresh asks for them, with its own threads and with one, and the share of a core the
// process takes for each; with --busy K, K busy processes on each core it may use for all of it,
// and the demo's loop with one thread pinned to one of those cores beside the rest.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "arguments.h"
#include "divider.h"
#include "platform.h"
#include "probe.h"
#include "process.h"
#include "program.h"
#include "surfaces.h"

namespace raydemo {

namespace {

constexpr int kBlockFrames = 60;
constexpr double kPacedSeconds = 5;

int usage() {
    std::fprintf(stderr,
                 "usage: benchmark [--frames N] [--threads T] [--paced HZ] [--busy K]\n"
                 "  N       frames from the start of a run (default 360, one cycle)\n"
                 "  T       threads for the many-thread paths, instead of every usable core "
                 "(%d here)\n"
                 "  HZ      also run the demo's loop asked for HZ frames a second, and give the "
                 "share\n"
                 "          of a core that it takes\n"
                 "  K       busy processes on each usable core while it measures\n",
                 usable_cores());
    return 2;
}

// One way of drawing frames, with its own run of the demo from the start: draw() advances it and
// draws a frame, and times the part of that which is to be timed.
struct PATH {
    std::string name;
    std::function<double()> draw;      // milliseconds
    FAST_RENDERER* renderer = nullptr; // for the hand-overs it missed
    double floor_ms = 0;               // its divider floor, where it has one
    bool pinned = false;               // drawn by a thread held to one core
    std::vector<double> ms;
    double cpu_ms = 0; // the process's, over all its frames
    double median = 0, fastest = 0, p99 = 0;
};

double time_ms(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double mean_ms(const PATH& path) {
    double sum = 0;
    for (double ms : path.ms)
        sum += ms;
    return sum / path.ms.size();
}

void summarize(PATH* path) {
    std::vector<double> ms = path->ms;
    std::sort(ms.begin(), ms.end());
    path->median = ms[ms.size() / 2];
    path->fastest = ms.front();
    path->p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

// The demo's loop asked for `hz` frames a second for `seconds`, each frame due at its own time
// from the start, as a display's refresh asks for them: the share of a core that the whole
// process took, and how many frames were late.
struct PACED {
    double core_share;
    int late;
};
PACED run_paced(PROGRAM* program, int hz, double seconds) {
    using CLOCK = std::chrono::steady_clock;
    const int frames = int(hz * seconds);
    const CLOCK::duration period = std::chrono::nanoseconds(1000000000LL / hz);
    const double cpu_start = process_cpu_ms();
    const CLOCK::time_point start = CLOCK::now();
    CLOCK::time_point due = start;
    int late = 0;
    for (int frame = 0; frame < frames; ++frame) {
        run_frame(program);
        due += period;
        if (CLOCK::now() > due) ++late;
        std::this_thread::sleep_until(due);
    }
    const double wall_ms = std::chrono::duration<double, std::milli>(CLOCK::now() - start).count();
    return {(process_cpu_ms() - cpu_start) / wall_ms, late};
}

std::string threads_name(int threads) {
    return std::to_string(threads) + (threads == 1 ? " thread" : " threads");
}

// A variant's divider floor over `frames` frames from the start: the vector divisions and square
// roots its counted twin makes a frame, on one thread, at the divider's pace in its lanes. Beside
// it, the floor of the second frame, which chains its rays' directions, as the frames after it,
// which draw from the chain it kept, do not.
struct DIVIDER_COUNTS {
    double divisions, roots;
};
struct DIVIDER_FLOOR {
    DIVIDER_COUNTS frame, chaining_frame;
    DIVIDER_PACE pace;
    double ms, chaining_ms;
};

DIVIDER_FLOOR divider_floor(const FAST_KERNELS& variant, int frames, SDL_Surface* surface) {
    const DIVIDER_YARDSTICK yardstick = divider_yardstick(variant);
    RENDERER renderer(create_fast_renderer_for(1, *yardstick.counted));
    DEMO_STATE demo = start_demo();
    DIVIDER_FLOOR floor = {};
    divider_count = {};
    for (int frame = 1; frame <= std::max(frames, 2); ++frame) {
        const DIVIDER_COUNT before = divider_count;
        advance_frame(&demo);
        render_frame(renderer.get(), &demo, surface);
        if (frame == 2)
            floor.chaining_frame = {double(divider_count.divisions - before.divisions),
                                    double(divider_count.roots - before.roots)};
        if (frame == frames)
            floor.frame = {double(divider_count.divisions) / frames,
                           double(divider_count.roots) / frames};
    }
    floor.pace = yardstick.pace();
    auto ms = [&](DIVIDER_COUNTS counts) {
        return (counts.divisions * floor.pace.division_ns + counts.roots * floor.pace.root_ns) /
               1e6;
    };
    floor.ms = ms(floor.frame);
    floor.chaining_ms = ms(floor.chaining_frame);
    return floor;
}

// What the benchmark is asked for on its command line.
struct ASKED {
    int frames = 360, threads = usable_cores(), paced_hz = 0, busy = 0;
};

bool parse_arguments(int argc, char** argv, ASKED* asked) {
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc) return false;
        const char* value = argv[i + 1];
        if (std::strcmp(argv[i], "--frames") == 0) {
            if (!parse_whole_number(value, 1, 100000, &asked->frames)) return false;
        } else if (std::strcmp(argv[i], "--threads") == 0) {
            if (!parse_whole_number(value, 1, 256, &asked->threads)) return false;
        } else if (std::strcmp(argv[i], "--paced") == 0) {
            if (!parse_whole_number(value, 1, 1000, &asked->paced_hz)) return false;
        } else if (std::strcmp(argv[i], "--busy") == 0) {
            if (!parse_whole_number(value, 1, 16, &asked->busy)) return false;
        } else {
            return false;
        }
    }
    return true;
}

// Every path timed, with what they draw with and into: the renderers, each path's own run of the
// demo, the surface that the paths off-screen draw into, and the divider floor of each variant.
struct BENCH {
    ASKED asked;
    SDL_Surface* surface = nullptr;
    PROGRAM demos_program = {};
    PROGRAM one_threads_program = {}, pinned_program = {};
    std::vector<PROGRAM*> programs; // the demo's loop, with its renderer and with one thread
    int pinned_core = -1;
    size_t demos_loop = 0, pinned_loop = 0; // their paths
    std::vector<RENDERER> renderers;
    std::vector<std::unique_ptr<DEMO_STATE>> demos;
    std::vector<std::pair<const FAST_KERNELS*, DIVIDER_FLOOR>> floors;
    std::vector<PATH> paths;
};

void add_path(BENCH* bench, std::string name, std::function<double()> draw, FAST_RENDERER* renderer,
              double floor_ms) {
    PATH path;
    path.name = std::move(name);
    path.draw = std::move(draw);
    path.renderer = renderer;
    path.floor_ms = floor_ms;
    bench->paths.push_back(path);
}

DEMO_STATE* run_from_the_start(BENCH* bench) {
    bench->demos.push_back(std::make_unique<DEMO_STATE>(start_demo()));
    return bench->demos.back().get();
}

FAST_RENDERER* new_renderer(BENCH* bench, FAST_RENDERER* renderer) {
    bench->renderers.emplace_back(renderer);
    if (!renderer) std::fprintf(stderr, "benchmark: not enough memory for the renderers\n");
    return renderer;
}

// Each variant that runs here, off-screen, on one thread and on many.
bool add_variant_paths(BENCH* bench) {
    const int threads = bench->asked.threads;
    SDL_Surface* surface = bench->surface;
    for (int v = 0; v < fast_variant_count(); ++v) {
        const FAST_KERNELS& variant = fast_variant(v);
        if (!runs_here(variant)) continue;
        const DIVIDER_FLOOR floor = divider_floor(variant, bench->asked.frames, surface);
        bench->floors.emplace_back(&variant, floor);
        for (int count : threads > 1 ? std::vector<int>{1, threads} : std::vector<int>{1}) {
            FAST_RENDERER* renderer = new_renderer(bench, create_fast_renderer_for(count, variant));
            if (!renderer) return false;
            DEMO_STATE* demo = run_from_the_start(bench);
            add_path(
                bench, std::string(variant.name) + ", " + threads_name(renderer_threads(renderer)),
                [=] {
                    advance_frame(demo);
                    return time_ms([&] { render_frame(renderer, demo, surface); });
                },
                renderer, floor.ms);
        }
    }
    return true;
}

// The demo's own loop, with the demo's renderer, and with one thread where that has more; and
// one thread held to one core, where the default spreads over all of them: what the default must
// never be slower than, on cores that other work shares too.
bool add_loop_paths(BENCH* bench) {
    bench->programs = {&bench->demos_program};
    bench->one_threads_program = bench->demos_program;
    if (renderer_threads(bench->demos_program.renderer) > 1) {
        bench->one_threads_program.renderer = new_renderer(bench, create_fast_renderer(1));
        if (!bench->one_threads_program.renderer) return false;
        bench->programs.push_back(&bench->one_threads_program);
    }
    const double floor_ms = bench->floors.front().second.ms;
    bench->demos_loop = bench->paths.size();
    for (PROGRAM* program : bench->programs) {
        add_path(
            bench, "demo's loop, " + threads_name(renderer_threads(program->renderer)),
            [=] { return time_ms([&] { run_frame(program); }); }, program->renderer, floor_ms);
    }
    bench->pinned_core = last_usable_core();
    bench->pinned_loop = bench->paths.size();
    bench->pinned_program = bench->demos_program;
    if (bench->pinned_core >= 0) {
        PROGRAM* program = &bench->pinned_program;
        program->renderer = new_renderer(bench, create_fast_renderer(1));
        if (!program->renderer) return false;
        add_path(
            bench, "demo's loop, 1 pinned", [=] { return time_ms([&] { run_frame(program); }); },
            program->renderer, floor_ms);
        bench->paths.back().pinned = true;
    }
    return true;
}

// The plain per-pixel path, and the chain of ray directions alone, which comes last.
void add_yardstick_paths(BENCH* bench) {
    SDL_Surface* surface = bench->surface;
    DEMO_STATE* per_pixel = run_from_the_start(bench);
    add_path(
        bench, "per-pixel path",
        [=] {
            advance_frame(per_pixel);
            return time_ms([&] { render_frame_reference(per_pixel, surface); });
        },
        nullptr, 0);
    DEMO_STATE* chained = run_from_the_start(bench);
    add_path(
        bench, "sequential chain alone",
        [=] {
            advance_frame(chained);
            return time_ms([&] { run_direction_chain(chained); });
        },
        nullptr, 0);
}

void time_paths_in_turn(BENCH* bench) {
    const int frames = bench->asked.frames;
    for (int block = 0; block < frames; block += kBlockFrames) {
        for (PATH& path : bench->paths) {
            if (path.pinned) pin_thread_to(bench->pinned_core);
            const double cpu_start = process_cpu_ms();
            for (int frame = block; frame < std::min(frames, block + kBlockFrames); ++frame)
                path.ms.push_back(path.draw());
            path.cpu_ms += process_cpu_ms() - cpu_start;
            if (path.pinned) unpin_thread();
        }
    }
    for (PATH& path : bench->paths)
        summarize(&path);
}

void print_paths(const BENCH& bench) {
    const int frames = bench.asked.frames;
    const PATH& chain = bench.paths.back();
    std::printf("%d frames, %d usable core%s, in blocks of %d frames taking turns", frames,
                usable_cores(), usable_cores() > 1 ? "s" : "", kBlockFrames);
    if (bench.asked.busy)
        std::printf(", %d busy process%s on each core", bench.asked.busy,
                    bench.asked.busy > 1 ? "es" : "");
    std::printf("\n  %-26s %10s %10s %10s %10s %10s %12s %12s %14s\n", "", "median", "fastest",
                "99th", "CPU/frame", "frames/s", "x the chain", "x its floor", "missed/frame");
    for (const PATH& path : bench.paths) {
        std::printf("  %-26s %7.3f ms %7.3f ms %7.3f ms %7.3f ms %10.0f %12.2f", path.name.c_str(),
                    path.median, path.fastest, path.p99, path.cpu_ms / path.ms.size(),
                    1000.0 / path.median, path.median / chain.median);
        if (path.floor_ms > 0) {
            std::printf(" %12.2f", path.median / path.floor_ms);
        } else {
            std::printf(" %12s", "");
        }
        if (path.renderer)
            std::printf(" %14.2f", double(renderer_handovers_missed(path.renderer)) / frames);
        std::printf("\n");
    }
    std::printf("the demo draws with %s on up to %s; its loop is timed from one flip to the next\n",
                chosen_variant().name,
                threads_name(renderer_threads(bench.demos_program.renderer)).c_str());
    if (bench.pinned_core >= 0) {
        const PATH &loop = bench.paths[bench.demos_loop], &pinned = bench.paths[bench.pinned_loop];
        std::printf("the demo's loop against 1 thread pinned to core %d: %.2f x its mean frame "
                    "time (%.3f ms against %.3f ms), %.2f x its median\n",
                    bench.pinned_core, mean_ms(loop) / mean_ms(pinned), mean_ms(loop),
                    mean_ms(pinned), loop.median / pinned.median);
    }
}

void run_and_print_paced(const BENCH& bench) {
    const int hz = bench.asked.paced_hz;
    std::printf("asked for %d frames a second for %.0f seconds, the demo's loop takes this "
                "share of a core:\n",
                hz, kPacedSeconds);
    PACED shares[2];
    for (int k = 0; k < int(bench.programs.size()); ++k) {
        shares[k] = run_paced(bench.programs[k], hz, kPacedSeconds);
        std::printf("  on up to %-12s %6.2f %%, %d frames late\n",
                    threads_name(renderer_threads(bench.programs[k]->renderer)).c_str(),
                    100 * shares[k].core_share, shares[k].late);
    }
    if (bench.programs.size() > 1)
        std::printf("  %.2f x the share on 1 thread\n",
                    shares[0].core_share / shares[1].core_share);
}

void print_floors(const BENCH& bench) {
    std::printf("the divider floor: a frame's vector divisions and square roots at the divider's "
                "pace in its lanes\n");
    for (const auto& [variant, floor] : bench.floors)
        std::printf("  %-8s %8.0f divisions at %.2f ns, %8.0f square roots at %.2f ns: %.3f ms\n",
                    variant->name, floor.frame.divisions, floor.pace.division_ns, floor.frame.roots,
                    floor.pace.root_ns, floor.ms);
    std::printf("a frame that chains its rays' directions, as the second does and those after it "
                "do not\n");
    for (const auto& [variant, floor] : bench.floors)
        std::printf("  %-8s %8.0f divisions, %8.0f square roots: %.3f ms\n", variant->name,
                    floor.chaining_frame.divisions, floor.chaining_frame.roots, floor.chaining_ms);
}

} // namespace

} // namespace raydemo

int main(int argc, char** argv) {
    using namespace raydemo;
    BENCH bench;
    if (!parse_arguments(argc, argv, &bench.asked)) return usage();
    BUSY_LOAD load;
    if (bench.asked.busy && !start_busy_load("benchmark", bench.asked.busy, &load)) return 1;
    // The demo's own loop runs on SDL's dummy drivers: a window that is only memory, no sound.
    SDL_putenv(const_cast<char*>("SDL_VIDEODRIVER=dummy"));
    SDL_putenv(const_cast<char*>("SDL_AUDIODRIVER=dummy"));
    if (!start_program(program_as_made(), &bench.demos_program)) return 1;
    bench.surface = create_frame_surface("benchmark");
    if (!bench.surface) return 1;
    if (!add_variant_paths(&bench) || !add_loop_paths(&bench)) return 1;
    add_yardstick_paths(&bench);
    time_paths_in_turn(&bench);
    print_paths(bench);
    if (bench.asked.paced_hz) run_and_print_paced(bench);
    print_floors(bench);
    end_program(&bench.demos_program);
    SDL_FreeSurface(bench.surface);
    return 0;
}
