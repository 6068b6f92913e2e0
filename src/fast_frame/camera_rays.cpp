// Camera rays in lanes: the spheres each run of a row may meet, then the rays of the runs that may
// meet one, as ray_color casts them. Every value a pixel's colour depends on is computed by the
// same operations, in the same order, as the per-pixel path computes it (ray_steps.h); what
// differs is which work is done.
#include "target.h"

#include <algorithm>
#include <cmath>

#include "kernels.h"
#include "raycast.h"

FAST_TARGET_BEGIN
namespace FAST_TARGET {
#include "target_lanes.h"

#include "target_kernels.h"

void find_candidates(const FRAME_SHADING& s, const CHAINED_ROWS& chained, int row,
                     unsigned candidates[kRowRuns]) {
    const SCREEN_PLANE& plane = screen_plane();
    const double py = plane.dy[row_y(row)];
    const double* length = &chained.length[chained.at(row * kScreenWidth)];
    const double* dz = &chained.dz[chained.at(row * kScreenWidth)];
    // Each run's range of z, recovered as dz times the length, and its least squared length; the
    // same for the whole row. A run with a NaN gets NaN bounds, which sort nothing out, as do the
    // slots past the last run.
    alignas(64) double z_lo[kRowRunSlots], z_hi[kRowRunSlots], length_squared_lo[kRowRunSlots];
    std::fill(z_lo + kRowRuns, z_lo + kRowRunSlots, NAN);
    std::fill(z_hi + kRowRuns, z_hi + kRowRunSlots, NAN);
    std::fill(length_squared_lo + kRowRuns, length_squared_lo + kRowRunSlots, NAN);
    double row_lo = INFINITY, row_hi = -INFINITY, row_squared = INFINITY;
    bool row_unordered = false;
    for (int r = 0; r < kRowRuns; ++r) {
        LANES lo = broadcast(INFINITY), hi = broadcast(-INFINITY), squared = broadcast(INFINITY);
        LANE_MASK ordered = lo == lo;
        for (int x = r * kRunPixels; x < (r + 1) * kRunPixels; x += kLaneCount) {
            LANES l = load_lanes(length + x);
            LANES z = load_lanes(dz + x) * l; // NaN if dz or the length is
            lo = lesser(lo, z);
            hi = greater(hi, z);
            squared = lesser(squared, l * l);
            ordered &= z == z;
        }
        if (every_lane(ordered)) {
            z_lo[r] = least(lo), z_hi[r] = greatest(hi), length_squared_lo[r] = least(squared);
            row_lo = lesser(row_lo, z_lo[r]);
            row_hi = greater(row_hi, z_hi[r]);
            row_squared = lesser(row_squared, length_squared_lo[r]);
        } else {
            row_unordered = true;
            z_lo[r] = z_hi[r] = length_squared_lo[r] = NAN;
        }
    }
    if (row_unordered) row_lo = row_hi = row_squared = NAN;
    const RAY_BOUNDS<double> whole_row = {plane.dx[0], plane.dx[kScreenWidth - 1], row_lo, row_hi,
                                          row_squared};
    std::fill(candidates, candidates + kRowRuns, 0u);
    for (int i = 0; i < kSphereCount; ++i) {
        if (misses_surely(s, i, whole_row, py)) continue;
        for (int r = 0; r < kRowRuns; r += kLaneCount) {
            RAY_BOUNDS<LANES> runs = {load_lanes(&plane.run_dx_lo[r]),
                                      load_lanes(&plane.run_dx_hi[r]), load_lanes(&z_lo[r]),
                                      load_lanes(&z_hi[r]), load_lanes(&length_squared_lo[r])};
            unsigned misses = lane_bits(misses_surely(s, i, runs, py));
            for (int l = 0; l < kLaneCount && r + l < kRowRuns; ++l)
                candidates[r + l] |= (~misses >> l & 1u) << i;
        }
    }
}

void cast_camera_rays(const FRAME_SHADING& s, const CHAINED_ROWS& chained, int row, int first,
                      unsigned candidates, STRUCK_PIXELS* struck) {
    const SCREEN_PLANE& plane = screen_plane();
    const int p = chained.at(row * kScreenWidth + first);
    const double py = plane.dy[row_y(row)];
    // The unit directions, as normalize_ray leaves them: the chain has divided z, and x and y are
    // divided by the length it kept.
    LANES ux[kRunVectors], uy[kRunVectors], uz[kRunVectors];
    for (int k = 0; k < kRunVectors; ++k) {
        ux[k] = load_lanes(&plane.dx[first + k * kLaneCount]);
        uy[k] = broadcast(py);
        normalize_xy(load_lanes(&chained.length[p + k * kLaneCount]), &ux[k], &uy[k]);
        uz[k] = load_lanes(&chained.dz[p + k * kLaneCount]);
    }
    // The nearest hit so far: its distance, sphere and root. (Not started at 0, which compilers
    // clear with a block store that is slow for so few bytes.)
    LANES best_distance[kRunVectors], nearest[kRunVectors], root[kRunVectors];
    for (int k = 0; k < kRunVectors; ++k) {
        best_distance[k] = root[k] = broadcast(kNoHitDistance);
        nearest[k] = broadcast(-1);
    }
    for (int i = 0; i < kSphereCount; ++i) {
        if (!(candidates >> i & 1)) continue;
        const LANES ox = broadcast(s.camera_x[i]), oy = broadcast(s.camera_y[i]);
        const LANES oz = broadcast(s.camera_z[i]), q = broadcast(s.camera_q[i]);
        LANES b[kRunVectors], d[kRunVectors];
        unsigned crossing = 0; // bit k: some lane of vector k crosses the sphere
        for (int k = 0; k < kRunVectors; ++k) {
            b[k] = quadratic_b(ox, oy, oz, ux[k], uy[k], uz[k]);
            d[k] = discriminant(b[k], q);
            crossing |= unsigned(any_lane(crosses_sphere(d[k]))) << k;
        }
        // Roots first, then distances: the square roots of different vectors then follow one
        // another instead of each waiting for the last.
        LANES t[kRunVectors];
        LANE_MASK usable[kRunVectors];
        for (unsigned left = crossing; left; left &= left - 1) {
            const int k = __builtin_ctz(left);
            LANE_MASK equal;
            t[k] = choose_root(b[k], d[k], &equal, &usable[k]);
        }
        for (unsigned left = crossing; left; left &= left - 1) {
            const int k = __builtin_ctz(left);
            // A lane whose discriminant does not cross computed NaN or worse, and the mask drops
            // it.
            LANES x = along_ray(s.camera.x, t[k], ux[k]), y = along_ray(s.camera.y, t[k], uy[k]);
            LANES z = along_ray(s.camera.z, t[k], uz[k]);
            // point_distance from (0, 0, 0) to the point: (0 - x) squared is x * x exactly.
            LANES distance = vector_length(x, y, z);
            LANE_MASK nearer =
                replaces_nearest(crosses_sphere(d[k]) & usable[k], distance, best_distance[k]);
            best_distance[k] = select(nearer, distance, best_distance[k]);
            nearest[k] = select(nearer, broadcast(i), nearest[k]);
            root[k] = select(nearer, t[k], root[k]);
        }
    }
    for (int k = 0; k < kRunVectors; ++k) {
        unsigned shaded = lane_bits(is_shaded(best_distance[k]));
        if (!shaded) continue;
        // The nearest hit point, as intersect_ray_sphere computes it from its root.
        double x[kLaneCount], y[kLaneCount], z[kLaneCount], sphere[kLaneCount];
        store_lanes(x, along_ray(s.camera.x, root[k], ux[k]));
        store_lanes(y, along_ray(s.camera.y, root[k], uy[k]));
        store_lanes(z, along_ray(s.camera.z, root[k], uz[k]));
        store_lanes(sphere, nearest[k]);
        for (; shaded; shaded &= shaded - 1) {
            const int l = __builtin_ctz(shaded);
            const int n = struck->count++;
            struck->x[n] = first + k * kLaneCount + l;
            struck->sphere[n] = static_cast<int>(sphere[l]);
            struck->hit_x[n] = x[l];
            struck->hit_y[n] = y[l];
            struck->hit_z[n] = z[l];
        }
    }
}

} // namespace FAST_TARGET
FAST_TARGET_END
