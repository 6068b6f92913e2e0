#include "fast_frame.h"

#include <atomic>
#include <cmath>
#include <condition_variable>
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
};

SHADING make_shading(const DEMO_STATE& demo) {
    SHADING s = {};
    s.camera_4q[kSphereCount] = 1e300; // the spare lane: a large negative discriminant
    LIGHT ambient = {};
    ambient.intensity = kAmbientIntensity;
    LIGHT dark = {};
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
        s.lit[i] = light(sphere.color, demo.scene_light, ambient);
        s.shadowed[i] = light(sphere.color, dark, ambient);
    }
    s.light = demo.scene_light;
    s.camera = demo.camera_ray;
    s.frame_angle = demo.frame_angle;
    s.scroll_offset = demo.scroll_offset;
    return s;
}

// The root intersect_ray_sphere takes, given b and the discriminant d > threshold; false when
// neither root is usable.
inline bool nearest_root(double b, double d, double* t) {
    double s = std::sqrt(d);
    double t1 = (s - b) * 0.5;
    double t2 = (-b - s) * 0.5;
    if (t1 == t2) {
        *t = t1;
    } else if (t2 > kRootThreshold) {
        *t = t2;
    } else if (t1 > kRootThreshold) {
        *t = t1;
    } else {
        return false;
    }
    return true;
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
    return nearest_root(b, d, &t);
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
        if (!(d[i] > kRootThreshold) || !nearest_root(b[i], d[i], &t)) continue;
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

// The rest of the pipeline for one row, once its directions are known.
void shade_row(const SHADING& s, const double* lengths, const double* dzs, int y,
               FRAME_TARGET target) {
    const SCREEN_PLANE& plane = screen_plane();
    std::uint32_t* out = target.pixels + y * target.pitch / 4;
    const double dy = plane.dy[y];
    const int wave_base = y - kScrollerBaseRow;
    for (int x = 0; x < kScreenWidth; ++x) {
        // x and y of the unit direction in one two-lane division, each lane exactly dx / length.
        Lanes2 direction = Lanes2{plane.dx[x], dy} / lengths[x];
        RGB color = shade(s, direction[0], direction[1], dzs[x]);
        color = rasterbar_color(color, x, y, s.frame_angle);
        int wave_y = static_cast<int>(plane.wave[x / kWaveStepWidth] + wave_base);
        color = invert_where_text(color, x + s.scroll_offset, wave_y);
        out[x] = map_pixel(target.format, color);
    }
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
    std::atomic<int> rows_chained{0};
    std::atomic<int> next_row{0};
    std::atomic<int> rows_shaded{0};

    std::mutex mutex;
    std::condition_variable wake;
    long frame = 0; // bumped for each frame the helper should join
    bool stopping = false;
    std::thread helper;
};

namespace {

// Chains the directions of one row: each pixel's z is what the previous pixel left.
double chain_row(FAST_RENDERER* r, int row, double dz) {
    const SCREEN_PLANE& plane = screen_plane();
    const double dy = plane.dy[row_y(row)];
    double* lengths = &r->lengths[row * kScreenWidth];
    double* dzs = &r->dzs[row * kScreenWidth];
    for (int x = 0; x < kScreenWidth; ++x) {
        double dx = plane.dx[x];
        double length = std::sqrt(dx * dx + dy * dy + dz * dz);
        dz /= length;
        lengths[x] = length;
        dzs[x] = dz;
    }
    return dz;
}

// Takes rows in order and shades each once the chain has passed it.
void shade_rows(FAST_RENDERER* r) {
    for (int row; (row = r->next_row.fetch_add(1, std::memory_order_relaxed)) < kScreenHeight;) {
        while (r->rows_chained.load(std::memory_order_acquire) <= row)
            std::this_thread::yield();
        shade_row(r->shading, &r->lengths[row * kScreenWidth], &r->dzs[row * kScreenWidth],
                  row_y(row), r->target);
        r->rows_shaded.fetch_add(1, std::memory_order_release);
    }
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
        shade_rows(r);
    }
}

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

int renderer_threads(const FAST_RENDERER* r) { return r->threads; }

void render_frame_fast(FAST_RENDERER* r, DEMO_STATE* demo, FRAME_TARGET target) {
    r->shading = make_shading(*demo);
    r->target = target;
    r->rows_chained.store(0, std::memory_order_relaxed);
    r->next_row.store(0, std::memory_order_relaxed);
    r->rows_shaded.store(0, std::memory_order_relaxed);
    double dz = demo->camera_ray.dz;
    if (r->threads == 1) {
        for (int row = 0; row < kScreenHeight; ++row) {
            dz = chain_row(r, row, dz);
            shade_row(r->shading, &r->lengths[row * kScreenWidth], &r->dzs[row * kScreenWidth],
                      row_y(row), target);
        }
        finish_camera(r, demo, dz);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(r->mutex);
        ++r->frame;
    }
    r->wake.notify_one();
    // This thread runs the chain while the helper shades behind it, then both shade.
    for (int row = 0; row < kScreenHeight; ++row) {
        dz = chain_row(r, row, dz);
        r->rows_chained.store(row + 1, std::memory_order_release);
    }
    shade_rows(r);
    while (r->rows_shaded.load(std::memory_order_acquire) < kScreenHeight)
        std::this_thread::yield();
    finish_camera(r, demo, dz);
}

void run_direction_chain(FAST_RENDERER* r, DEMO_STATE* demo) {
    double dz = demo->camera_ray.dz;
    for (int row = 0; row < kScreenHeight; ++row)
        dz = chain_row(r, row, dz);
    finish_camera(r, demo, dz);
}
