#include "fast_frame.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "colors.h"
#include "raycast.h"

// Every expression below is the one the per-pixel functions evaluate, in the same order; only
// values that do not change within a frame are computed once instead of once per pixel.

namespace {

constexpr int kPixels = kScreenWidth * kScreenHeight;
constexpr int kWaveSteps = kScreenWidth / kWaveStepWidth;

// The screen plane's coordinates of column x and row y, as the camera aims them.
struct SCREEN_PLANE {
    double dx[kScreenWidth];
    double dy[kScreenHeight];
    double wave[kWaveSteps]; // scroller_wave for each step
};

SCREEN_PLANE make_screen_plane() {
    SCREEN_PLANE plane;
    for (int x = 0; x < kScreenWidth; ++x)
        plane.dx[x] = screen_plane_x(x);
    for (int y = 0; y < kScreenHeight; ++y)
        plane.dy[y] = screen_plane_y(y);
    for (int k = 0; k < kWaveSteps; ++k)
        plane.wave[k] = scroller_wave(k);
    return plane;
}

const SCREEN_PLANE& screen_plane() {
    static const SCREEN_PLANE plane = make_screen_plane();
    return plane;
}

// Two doubles in one vector register (GCC and Clang vector extension); each lane's arithmetic is
// the scalar IEEE operation.
typedef double Lanes2 __attribute__((vector_size(16)));

// The camera rays' tests run on all spheres at once, in lanes; the spare lane never hits.
constexpr int kLanes = 8;

// What a frame's pixels share: the scene and the values derived from it.
struct SHADING {
    SPHERE spheres[kSphereCount];
    double radius_squared[kSphereCount];
    // Per sphere, for rays from the camera: its origin minus the centre, and 4 q where q is the
    // squared offset minus the squared radius (times 4 is exact).
    alignas(16) double camera_x[kLanes];
    alignas(16) double camera_y[kLanes];
    alignas(16) double camera_z[kLanes];
    alignas(16) double camera_4q[kLanes];
    RGB lit[kSphereCount]; // each sphere's colour, lit and in shadow
    RGB shadowed[kSphereCount];
    LIGHT light;
    RAY camera;
    int frame_angle;
    int scroll_offset;
    PIXEL_FORMAT format;
};

SHADING make_shading(const DEMO_STATE& demo) {
    SHADING s = {};
    s.camera_4q[kSphereCount] = 1e300; // the spare lane: a large negative discriminant
    for (int i = 0; i < kSphereCount; ++i) {
        const SPHERE& sphere = demo.spheres[i];
        s.spheres[i] = sphere;
        s.radius_squared[i] = sphere.radius * sphere.radius;
        double ox = demo.camera_ray.x - sphere.x;
        double oy = demo.camera_ray.y - sphere.y;
        double oz = demo.camera_ray.z - sphere.z;
        s.camera_x[i] = ox;
        s.camera_y[i] = oy;
        s.camera_z[i] = oz;
        s.camera_4q[i] = 4 * ((ox * ox + oy * oy + oz * oz) - s.radius_squared[i]);
        s.lit[i] = lit_color(sphere.color, &demo.scene_light);
        s.shadowed[i] = shadowed_color(sphere.color);
    }
    s.light = demo.scene_light;
    s.camera = demo.camera_ray;
    s.frame_angle = demo.frame_angle;
    s.scroll_offset = demo.scroll_offset;
    return s;
}

// Whether intersect_ray_sphere reports a hit for the shadow ray.
inline bool shadow_hits(const SHADING& s, int i, const RAY& ray) {
    const SPHERE& sphere = s.spheres[i];
    double ox = ray.x - sphere.x;
    double oy = ray.y - sphere.y;
    double oz = ray.z - sphere.z;
    double b = 2 * (ox * ray.dx + oy * ray.dy + oz * ray.dz);
    double q = (ox * ox + oy * oy + oz * oz) - s.radius_squared[i];
    double d = b * b - 4 * q;
    if (!(d > kRootThreshold)) return false;
    // The larger root (s - b) / 2 is at least -b / 2 (rounding is monotonic), so this one is
    // usable without the square root.
    if (-b * 0.5 > kRootThreshold) return true;
    double t;
    return pick_root(b, d, &t) != 0;
}

// ray_color for a unit direction from the camera.
inline RGB shade(const SHADING& s, double dx, double dy, double dz) {
    double best_distance = kNoHitDistance;
    int nearest = -1;
    double hit_x = 0, hit_y = 0, hit_z = 0;
    double b[kLanes], d[kLanes];
    for (int i = 0; i < kLanes; ++i) {
        b[i] = 2 * (s.camera_x[i] * dx + s.camera_y[i] * dy + s.camera_z[i] * dz);
        d[i] = b[i] * b[i] - s.camera_4q[i];
    }
    for (int i = 0; i < kSphereCount; ++i) {
        double t;
        if (!(d[i] > kRootThreshold) || !pick_root(b[i], d[i], &t)) continue;
        double x = s.camera.x + t * dx;
        double y = s.camera.y + t * dy;
        double z = s.camera.z + t * dz;
        // point_distance from (0, 0, 0): (0 - x) squared is x * x exactly.
        double distance = std::sqrt(x * x + y * y + z * z);
        if (distance < best_distance) {
            best_distance = distance;
            nearest = i;
            hit_x = x;
            hit_y = y;
            hit_z = z;
        }
    }
    if (!(best_distance < kFarthestShaded)) return {0, 0, 0};

    RAY shadow = {hit_x, hit_y, hit_z, s.light.x - hit_x, s.light.y - hit_y, s.light.z - hit_z};
    normalize_ray(&shadow);
    for (int i = 0; i < kSphereCount; ++i) {
        if (shadow_hits(s, i, shadow)) return s.shadowed[nearest];
    }
    return s.lit[nearest];
}

// Everything after the chain for pixel (x, y): shading, recolouring, the scroller and packing.
inline std::uint32_t shade_pixel_fast(const SHADING& s, const SCREEN_PLANE& plane, double length,
                                      double dz, int x, int y) {
    // x and y of the unit direction in one two-lane division, each lane exactly dx / length.
    Lanes2 direction = Lanes2{plane.dx[x], plane.dy[y]} / length;
    RGB color = shade(s, direction[0], direction[1], dz);
    color = rasterbar_color(color, x, y, s.frame_angle);
    int wave_y = static_cast<int>(plane.wave[x / kWaveStepWidth] + (y - kScrollerBaseRow));
    color = invert_where_text(color, x + s.scroll_offset, wave_y);
    return map_pixel(s.format, color);
}

// Rows are counted in raster order, bottom row first.
int row_y(int row) { return kScreenHeight - 1 - row; }

} // namespace

struct FAST_RENDERER {
    int threads = 1;
    // Per pixel in raster order: the length the direction was divided by, and its new z.
    std::vector<double> lengths = std::vector<double>(kPixels);
    std::vector<double> dzs = std::vector<double>(kPixels);

    // The frame being drawn, shared with the helper.
    SHADING shading;
    FRAME_TARGET target;
    // The helper chains and shades the rows from here on. It starts in the middle and moves a row
    // a frame towards where both threads finish together; it never changes a pixel.
    int split_row = kScreenHeight / 2;
    // The helper's guessed chain: its z entering the split row, and leaving the frame.
    double guessed_entry = 0;
    double guessed_exit = 0;
    long handovers_missed = 0;

    std::mutex mutex;
    std::condition_variable wake;
    long frame = 0;                   // bumped for each frame the helper should draw
    std::atomic<long> helper_done{0}; // the last frame the helper has finished
    bool stopping = false;
    std::thread helper;
};

namespace {

// Each thread keeps at least this many rows.
constexpr int kFewestRows = 8;

double* row_lengths(FAST_RENDERER* r, int row) { return &r->lengths[row * kScreenWidth]; }
double* row_dzs(FAST_RENDERER* r, int row) { return &r->dzs[row * kScreenWidth]; }

// One step of the chain of directions: pixel (x, y) normalises (dx, dy, dz) where dz is what
// the previous pixel left; returns the new z and the length it divided by.
inline double chain_step(const SCREEN_PLANE& plane, int x, double dy, double dz, double* length) {
    double dx = plane.dx[x];
    *length = std::sqrt(dx * dx + dy * dy + dz * dz);
    return dz / *length;
}

void shade_row(FAST_RENDERER* r, int row) {
    const SCREEN_PLANE& plane = screen_plane();
    const double* lengths = row_lengths(r, row);
    const double* dzs = row_dzs(r, row);
    const int y = row_y(row);
    std::uint32_t* out = r->target.pixels + y * r->target.pitch / 4;
    for (int x = 0; x < kScreenWidth; ++x)
        out[x] = shade_pixel_fast(r->shading, plane, lengths[x], dzs[x], x, y);
}

// Chains row `row` from dz, storing each pixel's length and new z. With `shaded` at 0 or more it
// also shades that row, whose directions are known: that work fills the time the chain spends
// waiting on its square roots and divisions.
double chain_row(FAST_RENDERER* r, int row, double dz, int shaded) {
    const SCREEN_PLANE& plane = screen_plane();
    const double dy = plane.dy[row_y(row)];
    double* lengths = row_lengths(r, row);
    double* dzs = row_dzs(r, row);
    if (shaded < 0) {
        for (int x = 0; x < kScreenWidth; ++x)
            dzs[x] = dz = chain_step(plane, x, dy, dz, &lengths[x]);
        return dz;
    }
    const double* shaded_lengths = row_lengths(r, shaded);
    const double* shaded_dzs = row_dzs(r, shaded);
    const int y = row_y(shaded);
    std::uint32_t* out = r->target.pixels + y * r->target.pitch / 4;
    for (int x = 0; x < kScreenWidth; ++x) {
        dzs[x] = dz = chain_step(plane, x, dy, dz, &lengths[x]);
        out[x] = shade_pixel_fast(r->shading, plane, shaded_lengths[x], shaded_dzs[x], x, y);
    }
    return dz;
}

// Chains rows [first, end) from dz and shades them, each alongside the next one's chain.
double chain_and_shade(FAST_RENDERER* r, int first, int end, double dz) {
    dz = chain_row(r, first, dz, -1);
    for (int row = first + 1; row < end; ++row)
        dz = chain_row(r, row, dz, row - 1);
    shade_row(r, end - 1);
    return dz;
}

// The helper's half of a frame. It cannot know the z entering the split row before the first
// half is done, so it guesses: it starts one row earlier at the chain's fixed point for that
// pixel, sqrt(1 - dx^2 - dy^2), and runs that row unstored. The chain forgets its start within
// a few dozen pixels, so by the split row its z is, bit for bit, the true one; the main thread
// checks exactly that before the helper's rows are kept.
void draw_second_half(FAST_RENDERER* r) {
    const SCREEN_PLANE& plane = screen_plane();
    const int warm_up = r->split_row - 1;
    const double dy = plane.dy[row_y(warm_up)];
    double dz = std::sqrt(1 - (plane.dx[0] * plane.dx[0] + dy * dy));
    for (int x = 0; x < kScreenWidth; ++x) {
        double length;
        dz = chain_step(plane, x, dy, dz, &length);
    }
    r->guessed_entry = dz;
    r->guessed_exit = chain_and_shade(r, r->split_row, kScreenHeight, dz);
}

void helper_loop(FAST_RENDERER* r) {
    long seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(r->mutex);
            r->wake.wait(lock, [&] { return r->stopping || r->frame != seen; });
            if (r->stopping) return;
            seen = r->frame;
        }
        draw_second_half(r);
        r->helper_done.store(seen, std::memory_order_release);
    }
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Leaves the camera ray as the last pixel's normalisation left it.
void finish_camera(FAST_RENDERER* r, DEMO_STATE* demo, double dz) {
    const SCREEN_PLANE& plane = screen_plane();
    double length = r->lengths[kPixels - 1];
    demo->camera_ray.dx = plane.dx[kScreenWidth - 1] / length;
    demo->camera_ray.dy = plane.dy[0] / length;
    demo->camera_ray.dz = dz;
}

} // namespace

FAST_RENDERER* create_fast_renderer(int threads) {
    FAST_RENDERER* r = new FAST_RENDERER;
    r->threads = threads < 2 ? 1 : 2;
    if (r->threads == 2) r->helper = std::thread(helper_loop, r);
    return r;
}

void destroy_fast_renderer(FAST_RENDERER* r) {
    if (!r) return;
    if (r->helper.joinable()) {
        {
            std::lock_guard<std::mutex> lock(r->mutex);
            r->stopping = true;
        }
        r->wake.notify_one();
        r->helper.join();
    }
    delete r;
}

long renderer_handovers_missed(const FAST_RENDERER* r) { return r->handovers_missed; }

void render_frame_fast(FAST_RENDERER* r, DEMO_STATE* demo, FRAME_TARGET target) {
    r->shading = make_shading(*demo);
    r->shading.format = target.format;
    r->target = target;
    double dz = demo->camera_ray.dz;
    if (r->threads == 1) {
        finish_camera(r, demo, chain_and_shade(r, 0, kScreenHeight, dz));
        return;
    }
    long frame;
    {
        std::lock_guard<std::mutex> lock(r->mutex);
        frame = ++r->frame;
    }
    r->wake.notify_one();
    dz = chain_and_shade(r, 0, r->split_row, dz);
    // Balance the next frame: whichever thread is done first takes one more row then.
    bool helper_first = r->helper_done.load(std::memory_order_acquire) == frame;
    int next_split = r->split_row + (helper_first ? -1 : 1);
    while (r->helper_done.load(std::memory_order_acquire) != frame)
        std::this_thread::yield();
    // The helper's rows stand only if its guessed chain met the true one exactly at the split:
    // from the same z on, the chain and everything drawn from it are the same.
    if (same_bits(r->guessed_entry, dz)) {
        dz = r->guessed_exit;
    } else {
        ++r->handovers_missed;
        dz = chain_and_shade(r, r->split_row, kScreenHeight, dz);
    }
    r->split_row = std::clamp(next_split, kFewestRows, kScreenHeight - kFewestRows);
    finish_camera(r, demo, dz);
}

void run_direction_chain(FAST_RENDERER* r, DEMO_STATE* demo) {
    double dz = demo->camera_ray.dz;
    for (int row = 0; row < kScreenHeight; ++row)
        dz = chain_row(r, row, dz, -1);
    finish_camera(r, demo, dz);
}
