#include "fast_shade.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "colors.h"
#include "raycast.h"

// Every value a pixel's colour depends on is computed here by the same operations, in the same
// order, as the per-pixel path computes it; raycast.h's helpers are shared for that. What differs
// is which work is done: values fixed for a frame are computed once, camera rays are cast in
// lanes, shadow rays stop as soon as every lane is blocked, and rays that certainly meet no
// sphere are never cast at all.
//
// Sorting out rays that certainly miss. A camera ray's b is 2 (o . u), o being the camera minus
// the centre and u = v / |v| the unit direction, v = (px, py, z) the direction before normalising
// with z the value it entered with. So its discriminant is 4 ((o . v)^2 / |v|^2 - q). Over a run
// of pixels interval arithmetic bounds o . v from the ranges of px and z, and
// (o . v)^2 < (q - margin) |v|^2 for all of them puts every discriminant below -4 margin. The
// margin, 1e-9 (|o|^2 + 1), is over a million times the rounding that separates these bounds
// from the values the definition computes (a few ulps of |o|^2 |v|^2). Such rays therefore get a
// negative discriminant in the definition too, a miss; any NaN fails the test and takes the exact
// path.

namespace {

constexpr double kMissMargin = 1e-9;
// Radians added to the half-angles of the cones that decide which spheres can block a shadow ray.
constexpr double kConeMargin = 1e-6;
constexpr double kHalfTurn = 3.14159265358979323846;
static_assert(kSphereCount <= 32, "sets of spheres are bits of an unsigned int");
constexpr int kWaveSteps = kScreenWidth / kWaveStepWidth;

const std::array<double, kWaveSteps>& wave_steps() {
    static const std::array<double, kWaveSteps> steps = [] {
        std::array<double, kWaveSteps> wave;
        for (int k = 0; k < kWaveSteps; ++k)
            wave[k] = scroller_wave(k);
        return wave;
    }();
    return steps;
}

// Bounds on the unnormalised directions (px, py, z) of the rays of one run, or of a run in each
// lane, and on their squared lengths.
template <class Real> struct RAY_BOUNDS {
    Real px_lo, px_hi;
    Real z_lo, z_hi;
    Real length_squared_lo;
};

// Whether every camera ray within `rays`, in screen row py, certainly misses sphere i. NaN bounds
// answer false.
template <class Real>
auto misses_surely(const FRAME_SHADING& s, int i, const RAY_BOUNDS<Real>& rays, double py) {
    Real x_lo = s.camera_x[i] * rays.px_lo, x_hi = s.camera_x[i] * rays.px_hi;
    Real z_lo = s.camera_z[i] * rays.z_lo, z_hi = s.camera_z[i] * rays.z_hi;
    double y = s.camera_y[i] * py;
    Real dot_lo = lesser(x_lo, x_hi) + y + lesser(z_lo, z_hi);
    Real dot_hi = greater(x_lo, x_hi) + y + greater(z_lo, z_hi);
    Real dot_squared_hi = greater(dot_lo * dot_lo, dot_hi * dot_hi);
    return dot_squared_hi < s.miss_q[i] * rays.length_squared_lo;
}

// Per run of a row, as bits, the spheres that its rays may meet; every other sphere certainly
// misses all of them.
void find_candidates(const FRAME_SHADING& s, const CHAINED_ROWS& chained, int row,
                     unsigned candidates[kRowRuns]) {
    const SCREEN_PLANE& plane = screen_plane();
    const double py = plane.dy[row_y(row)];
    const double* length = &chained.length[chained.at(row * kScreenWidth)];
    const double* dz = &chained.dz[chained.at(row * kScreenWidth)];
    // Each run's range of z, recovered as dz times the length, and its least squared length; the
    // same for the whole row. A run with a NaN gets NaN bounds, which sort nothing out.
    alignas(16) double z_lo[kRowRuns], z_hi[kRowRuns], length_squared_lo[kRowRuns];
    Lanes row_lo = broadcast(INFINITY), row_hi = broadcast(-INFINITY);
    Lanes row_squared = broadcast(INFINITY);
    bool row_unordered = false;
    for (int r = 0; r < kRowRuns; ++r) {
        Lanes lo = broadcast(INFINITY), hi = broadcast(-INFINITY), squared = broadcast(INFINITY);
        LaneMask unordered = {};
        for (int x = r * kRunPixels; x < (r + 1) * kRunPixels; x += kLaneCount) {
            Lanes l = load_lanes(length + x);
            Lanes z = load_lanes(dz + x) * l; // NaN if dz or the length is
            lo = lesser(lo, z);
            hi = greater(hi, z);
            squared = lesser(squared, l * l);
            unordered |= is_nan(z);
        }
        lo = lesser(lo, swap_lanes(lo));
        hi = greater(hi, swap_lanes(hi));
        squared = lesser(squared, swap_lanes(squared));
        if (any_lane(unordered)) {
            row_unordered = true;
            lo = hi = squared = broadcast(NAN);
        }
        z_lo[r] = lo[0], z_hi[r] = hi[0], length_squared_lo[r] = squared[0];
        row_lo = lesser(row_lo, lo);
        row_hi = greater(row_hi, hi);
        row_squared = lesser(row_squared, squared);
    }
    if (row_unordered) row_lo = row_hi = row_squared = broadcast(NAN);
    const RAY_BOUNDS<double> whole_row = {plane.dx[0], plane.dx[kScreenWidth - 1], row_lo[0],
                                          row_hi[0], row_squared[0]};
    std::fill(candidates, candidates + kRowRuns, 0u);
    for (int i = 0; i < kSphereCount; ++i) {
        if (misses_surely(s, i, whole_row, py)) continue;
        for (int r = 0; r < kRowRuns; r += kLaneCount) {
            RAY_BOUNDS<Lanes> runs = {load_lanes(&plane.run_dx_lo[r]),
                                      load_lanes(&plane.run_dx_hi[r]), load_lanes(&z_lo[r]),
                                      load_lanes(&z_hi[r]), load_lanes(&length_squared_lo[r])};
            unsigned misses = lane_bits(misses_surely(s, i, runs, py));
            for (int l = 0; l < kLaneCount; ++l)
                candidates[r + l] |= (~misses >> l & 1u) << i;
        }
    }
}

// The pixels of a row whose camera ray meets a sphere: where, which sphere, and whether the
// shadow ray from there is blocked. The entry past the last repeats it, so that the shadow rays
// can run in whole lanes.
constexpr int kRowPairs = kScreenWidth / kLaneCount;
struct STRUCK_PIXELS {
    int count = 0;
    int x[kScreenWidth + kLaneCount];
    int sphere[kScreenWidth + kLaneCount];
    double hit_x[kScreenWidth + kLaneCount], hit_y[kScreenWidth + kLaneCount];
    double hit_z[kScreenWidth + kLaneCount];
    bool blocked[kScreenWidth + kLaneCount];
};

void add_struck(STRUCK_PIXELS* struck, int x, int sphere, double hit_x, double hit_y,
                double hit_z) {
    for (int i = struck->count; i < struck->count + kLaneCount; ++i) {
        struck->x[i] = x;
        struck->sphere[i] = sphere;
        struck->hit_x[i] = hit_x;
        struck->hit_y[i] = hit_y;
        struck->hit_z[i] = hit_z;
    }
    ++struck->count;
}

// The camera rays of a run of pixels from column `first` on, as ray_color casts them, kRunPairs
// pairs in lanes at a time. Only the `candidates` (bits) are tested, in order: every other sphere
// certainly misses these rays. Adds the pixels whose ray meets a sphere to `struck`.
constexpr int kRunPairs = kRunPixels / kLaneCount;
void cast_camera_rays(const FRAME_SHADING& s, const CHAINED_ROWS& chained, int row, int first,
                      unsigned candidates, STRUCK_PIXELS* struck) {
    const SCREEN_PLANE& plane = screen_plane();
    const int p = chained.at(row * kScreenWidth + first);
    const double py = plane.dy[row_y(row)];
    // The unit directions, each lane divided as normalize_ray divides it.
    Lanes ux[kRunPairs], uy[kRunPairs], uz[kRunPairs];
    for (int k = 0; k < kRunPairs; ++k) {
        Lanes length = load_lanes(&chained.length[p + k * kLaneCount]);
        ux[k] = load_lanes(&plane.dx[first + k * kLaneCount]) / length;
        uy[k] = py / length;
        uz[k] = load_lanes(&chained.dz[p + k * kLaneCount]);
    }
    // The nearest hit so far: its distance, sphere and root. (Not started at 0, which compilers
    // clear with a block store that is slow for so few bytes.)
    Lanes best_distance[kRunPairs], nearest[kRunPairs], root[kRunPairs];
    for (int k = 0; k < kRunPairs; ++k) {
        best_distance[k] = root[k] = broadcast(kNoHitDistance);
        nearest[k] = broadcast(-1);
    }
    for (int i = 0; i < kSphereCount; ++i) {
        if (!(candidates >> i & 1)) continue;
        const Lanes ox = broadcast(s.camera_x[i]), oy = broadcast(s.camera_y[i]);
        const Lanes oz = broadcast(s.camera_z[i]), q = broadcast(s.camera_q[i]);
        Lanes b[kRunPairs], d[kRunPairs];
        unsigned crossing = 0; // bit k: some lane of pair k crosses the sphere
        for (int k = 0; k < kRunPairs; ++k) {
            b[k] = quadratic_b(ox, oy, oz, ux[k], uy[k], uz[k]);
            d[k] = discriminant(b[k], q);
            crossing |= unsigned(lane_bits(d[k] > kRootThreshold) != 0) << k;
        }
        // Roots first, then distances: the square roots of different pairs then follow one
        // another instead of each waiting for the last.
        Lanes t[kRunPairs];
        LaneMask usable[kRunPairs];
        for (unsigned left = crossing; left; left &= left - 1) {
            const int k = __builtin_ctz(left);
            LaneMask equal;
            t[k] = choose_root(b[k], d[k], &equal, &usable[k]);
        }
        for (unsigned left = crossing; left; left &= left - 1) {
            const int k = __builtin_ctz(left);
            // A lane whose discriminant is not above the threshold computed NaN or worse, and
            // the mask drops it.
            Lanes x = s.camera.x + t[k] * ux[k], y = s.camera.y + t[k] * uy[k];
            Lanes z = s.camera.z + t[k] * uz[k];
            // point_distance from (0, 0, 0) to the point: (0 - x) squared is x * x exactly.
            Lanes distance = vector_length(x, y, z);
            LaneMask nearer = (d[k] > kRootThreshold) & usable[k] & (distance < best_distance[k]);
            best_distance[k] = select(nearer, distance, best_distance[k]);
            nearest[k] = select(nearer, broadcast(i), nearest[k]);
            root[k] = select(nearer, t[k], root[k]);
        }
    }
    for (int k = 0; k < kRunPairs; ++k) {
        LaneMask shaded = best_distance[k] < kFarthestShaded;
        if (!any_lane(shaded)) continue;
        // The nearest hit point, as intersect_ray_sphere computes it from its root.
        Lanes x = s.camera.x + root[k] * ux[k], y = s.camera.y + root[k] * uy[k];
        Lanes z = s.camera.z + root[k] * uz[k];
        for (int l = 0; l < kLaneCount; ++l) {
            if (shaded[l])
                add_struck(struck, first + k * kLaneCount + l, static_cast<int>(nearest[k][l]),
                           x[l], y[l], z[l]);
        }
    }
}

// Two verdicts of choose_root on a discriminant d above the threshold, from b and q alone, without
// the square root s of d, each exact for IEEE arithmetic:
// - A root is usable where -b / 2 is above the threshold: the larger root (s - b) / 2 is at
//   least -b / 2, rounding being monotonic. This settles a shadow ray leaving the far side of its
//   own sphere, and any sphere ahead of it.
// - No root is usable where 0 < b < 1000 and -4 q < 1e-12 b: then s is at most b + 2|q| / b plus a
//   few ulps of b (for q >= 0 at most b, since sqrt(b * b) rounds to b), so the larger root is at
//   most |q| / b + 2e-13 < 1e-12, the smaller is negative, and with s > 1e-6 the two cannot round
//   to one value. This settles a shadow ray leaving the lit side of its own sphere, whose start is
//   on the sphere up to rounding, and any sphere behind it.
LaneMask surely_usable(Lanes b) { return -b * 0.5 > kRootThreshold; }
LaneMask surely_unusable(Lanes b, Lanes q) { return (b > 0.0) & (b < 1e3) & (-4 * q < 1e-12 * b); }

// ray_color's shadow test for every struck pixel of a row: whether some sphere blocks the ray from
// its hit point towards the light. Which sphere blocks does not matter, so only the spheres that
// can block it at all are tested, and a pair of pixels stops being tested once both are blocked.
void cast_shadow_rays(const FRAME_SHADING& s, STRUCK_PIXELS* struck) {
    const int pairs = (struck->count + kLaneCount - 1) / kLaneCount;
    // The hit points, and the shadow rays' directions normalised as normalize_ray does it.
    Lanes hit_x[kRowPairs], hit_y[kRowPairs], hit_z[kRowPairs];
    Lanes dx[kRowPairs], dy[kRowPairs], dz[kRowPairs];
    LaneMask blocked[kRowPairs];
    unsigned blockers[kRowPairs];
    for (int k = 0; k < pairs; ++k) {
        hit_x[k] = load_lanes(&struck->hit_x[k * kLaneCount]);
        hit_y[k] = load_lanes(&struck->hit_y[k * kLaneCount]);
        hit_z[k] = load_lanes(&struck->hit_z[k * kLaneCount]);
        dx[k] = s.light.x - hit_x[k];
        dy[k] = s.light.y - hit_y[k];
        dz[k] = s.light.z - hit_z[k];
        Lanes length = vector_length(dx[k], dy[k], dz[k]);
        dx[k] = dx[k] / length;
        dy[k] = dy[k] / length;
        dz[k] = dz[k] / length;
        blocked[k] = LaneMask{};
        blockers[k] = 0;
        for (int l = 0; l < kLaneCount; ++l)
            blockers[k] |= s.blockers[struck->sphere[k * kLaneCount + l]];
    }
    for (int i = 0; i < kSphereCount; ++i) {
        for (int k = 0; k < pairs; ++k) {
            if (!(blockers[k] >> i & 1) || every_lane(blocked[k])) continue;
            Lanes ox = hit_x[k] - s.center_x[i], oy = hit_y[k] - s.center_y[i];
            Lanes oz = hit_z[k] - s.center_z[i];
            Lanes b = quadratic_b(ox, oy, oz, dx[k], dy[k], dz[k]);
            Lanes q = quadratic_q(ox, oy, oz, s.radius_squared[i]);
            Lanes d = discriminant(b, q);
            LaneMask crosses = d > kRootThreshold;
            blocked[k] |= crosses & surely_usable(b);
            LaneMask open = crosses & ~blocked[k] & ~surely_unusable(b, q);
            if (any_lane(open)) {
                LaneMask equal, usable;
                choose_root(b, d, &equal, &usable);
                blocked[k] |= open & usable;
            }
        }
    }
    for (int i = 0; i < struck->count; ++i)
        struck->blocked[i] = blocked[i / kLaneCount][i % kLaneCount];
}

// rasterbar_color and the packing for the pixels [first, end) of a row, all of one shade whose
// pattern is kPattern: fixed in the loop, the pattern's colour runs in vector lanes.
template <RASTERBAR_PATTERN kPattern>
void color_span(const FRAME_SHADING& s, RGB shade, int y, int first, int end, std::uint32_t* out) {
    for (int x = first; x < end; ++x)
        out[x] = map_pixel(s.format, pattern_color(kPattern, shade, x, y, s.frame_angle));
}

// color_span for each pattern, indexed by it.
using COLOR_SPAN = void (*)(const FRAME_SHADING&, RGB, int, int, int, std::uint32_t*);
template <int... kPatterns>
constexpr std::array<COLOR_SPAN, sizeof...(kPatterns)>
span_per_pattern(std::integer_sequence<int, kPatterns...>) {
    return {color_span<static_cast<RASTERBAR_PATTERN>(kPatterns)>...};
}
constexpr auto kColorSpans = span_per_pattern(std::make_integer_sequence<int, kUnchanged + 1>());

// rasterbar_color, scroller_invert and the packing for a row, given its struck pixels; every other
// pixel's shade is black.
void color_row(const FRAME_SHADING& s, int y, const STRUCK_PIXELS& struck, std::uint32_t* out) {
    std::uint16_t red[kScreenWidth];
    background_reds(y, s.frame_angle, red);
    for (int x = 0; x < kScreenWidth; ++x)
        out[x] = map_pixel(s.format, {red[x], 0, 0});
    // The struck pixels, a span of neighbours with one shade at a time.
    for (int i = 0, end; i < struck.count; i = end) {
        const int sphere = struck.sphere[i];
        const bool blocked = struck.blocked[i];
        for (end = i + 1; end < struck.count && struck.x[end] == struck.x[i] + (end - i) &&
                          struck.sphere[end] == sphere && struck.blocked[end] == blocked;)
            ++end;
        RASTERBAR_PATTERN pattern = blocked ? s.shadowed_pattern[sphere] : s.lit_pattern[sphere];
        RGB shade = blocked ? s.shadowed[sphere] : s.lit[sphere];
        kColorSpans[pattern](s, shade, y, struck.x[i], struck.x[i] + (end - i), out);
    }
    // scroller_invert, with the wave of each step and the strip column of each x looked up.
    const std::array<double, kWaveSteps>& wave = wave_steps();
    for (int k = 0; k < kWaveSteps; ++k) {
        const int scroller_y = wave_row(wave[k], y);
        if (!is_glyph_row(scroller_y)) continue;
        for (int x = k * kWaveStepWidth; x < (k + 1) * kWaveStepWidth; ++x)
            if (is_set_cell(s.strip_columns[x], scroller_y))
                out[x] = invert_pixel(s.format, out[x]);
    }
}

void shade_row(const FRAME_SHADING& s, const CHAINED_ROWS& chained, int row, std::uint32_t* out) {
    unsigned candidates[kRowRuns];
    find_candidates(s, chained, row, candidates);
    STRUCK_PIXELS struck;
    for (int r = 0; r < kRowRuns; ++r)
        if (candidates[r])
            cast_camera_rays(s, chained, row, r * kRunPixels, candidates[r], &struck);
    cast_shadow_rays(s, &struck);
    color_row(s, row_y(row), struck, out);
}

// Which spheres can block a shadow ray from a point on each sphere, as bits. Every shadow ray lies
// on a line through the light, and a sphere blocks it only if that line passes within (rounding
// aside) its radius of its centre: seen from the light, along the sphere's cone, one way or the
// other, since spheres beyond the light block too. A hit point lies on its own sphere, so its ray
// runs within that sphere's cone. Two cones further apart than their half-angles share no line.
// A light inside a sphere, or anything NaN, leaves every sphere as a possible blocker.
void find_blockers(const DEMO_STATE& demo, unsigned blockers[kSphereCount]) {
    const LIGHT& light = demo.scene_light;
    double axis[kSphereCount][3], half_angle[kSphereCount];
    for (int i = 0; i < kSphereCount; ++i) {
        const SPHERE& sphere = demo.spheres[i];
        double ax = sphere.x - light.x, ay = sphere.y - light.y, az = sphere.z - light.z;
        double distance = vector_length(ax, ay, az);
        axis[i][0] = ax / distance;
        axis[i][1] = ay / distance;
        axis[i][2] = az / distance;
        double sine = std::fabs(sphere.radius) / distance;
        half_angle[i] = sine < 1 ? std::asin(sine) + kConeMargin : kHalfTurn;
    }
    for (int i = 0; i < kSphereCount; ++i) {
        blockers[i] = 1u << i;
        for (int j = 0; j < kSphereCount; ++j) {
            double cosine =
                axis[i][0] * axis[j][0] + axis[i][1] * axis[j][1] + axis[i][2] * axis[j][2];
            double apart = std::acos(std::min(1.0, std::fabs(cosine)));
            if (!(apart > half_angle[i] + half_angle[j])) blockers[i] |= 1u << j;
        }
    }
}

} // namespace

void background_reds(int y, int frame_angle, std::uint16_t red[kScreenWidth]) {
    const std::uint16_t row_and_angle = static_cast<std::uint16_t>(y + frame_angle);
    for (std::uint16_t x = 0; x < kScreenWidth; ++x)
        red[x] =
            static_cast<std::uint16_t>(static_cast<std::uint16_t>(x / 3 + row_and_angle) * 10) %
            200;
}

FRAME_SHADING make_frame_shading(const DEMO_STATE& demo, PIXEL_FORMAT format) {
    FRAME_SHADING s = {};
    const RAY& camera = demo.camera_ray;
    for (int i = 0; i < kSphereCount; ++i) {
        const SPHERE& sphere = demo.spheres[i];
        s.center_x[i] = sphere.x;
        s.center_y[i] = sphere.y;
        s.center_z[i] = sphere.z;
        s.radius_squared[i] = sphere.radius * sphere.radius;
        double ox = camera.x - sphere.x, oy = camera.y - sphere.y, oz = camera.z - sphere.z;
        s.camera_x[i] = ox;
        s.camera_y[i] = oy;
        s.camera_z[i] = oz;
        s.camera_q[i] = quadratic_q(ox, oy, oz, s.radius_squared[i]);
        s.miss_q[i] = s.camera_q[i] - kMissMargin * ((ox * ox + oy * oy + oz * oz) + 1);
        s.lit[i] = lit_color(sphere.color, &demo.scene_light);
        s.shadowed[i] = shadowed_color(sphere.color);
        s.lit_pattern[i] = rasterbar_pattern(s.lit[i]);
        s.shadowed_pattern[i] = rasterbar_pattern(s.shadowed[i]);
    }
    find_blockers(demo, s.blockers);
    s.light = demo.scene_light;
    s.camera = camera;
    s.frame_angle = demo.frame_angle;
    for (int x = 0; x < kScreenWidth; ++x)
        s.strip_columns[x] = strip_column(x + demo.scroll_offset);
    s.format = format;
    return s;
}

void shade_rows(const FRAME_SHADING& shading, const CHAINED_ROWS& chained, FRAME_TARGET target,
                int first, int end) {
    for (int row = first; row < end; ++row) {
        std::uint32_t* out = target.pixels + row_y(row) * target.pitch / 4;
        shade_row(shading, chained, row, out);
    }
}
