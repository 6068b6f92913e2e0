// Camera rays in lanes: the spheres each run of a row may meet, then the rays of the runs that may
// meet one, as ray_color casts them. Every value a pixel's colour depends on is computed by the
// same operations, in the same order, as the per-pixel path computes it (ray_steps.h); what
// differs is which work is done.
#include "target.h"

#include <algorithm>
#include <cmath>

#include "kernels.h"
#include "raycast.h"

RAYDEMO_TARGET_BEGIN
namespace raydemo::RAYDEMO_TARGET {
#include "target_lanes.h"

#include "camera_rays.h"
#include "miss_verdict.h"

void find_candidates(const FRAME_SHADING& s, const CHAINED_ROWS& chained, int row,
                     unsigned runs_of_sphere[kSphereCount]) {
    const SCREEN_PLANE& plane = screen_plane();
    const double py = plane.dy[row_y(row)];
    const RUN_BOUNDS& runs = chained.run_bounds(row);
    const RAY_BOUNDS<double> whole_row = {plane.dx[0], plane.dx[kScreenWidth - 1], runs.row_z_lo,
                                          runs.row_z_hi, runs.row_length_squared_lo};
    for (int i = 0; i < kSphereCount; ++i) {
        runs_of_sphere[i] = 0;
        if (misses_surely(s, i, whole_row, py)) continue;
        for (int r = 0; r < kRowRuns; r += kLaneCount) {
            RAY_BOUNDS<LANES> bounds = {load_lanes(&plane.run_dx_lo[r]),
                                        load_lanes(&plane.run_dx_hi[r]), load_lanes(&runs.z_lo[r]),
                                        load_lanes(&runs.z_hi[r]),
                                        load_lanes(&runs.length_squared_lo[r])};
            runs_of_sphere[i] |= (~lane_bits(misses_surely(s, i, bounds, py)) & kEveryLane) << r;
        }
        runs_of_sphere[i] &= (1u << kRowRuns) - 1;
    }
}

namespace {

// The runs of a row whose rays are cast together, a sphere at a time over all their vectors: the
// square roots of that many vectors follow one another instead of each waiting for the last, and
// their values still fit the registers, mostly.
constexpr int kVectorsAtOnce = 8;
constexpr int kRunVectors = kRunPixels / kLaneCount;
constexpr int kRunsAtOnce = kVectorsAtOnce / kRunVectors > 1 ? kVectorsAtOnce / kRunVectors : 1;
constexpr int kGroupVectors = kRunsAtOnce * kRunVectors;

// The first pixel of vector k of a group of runs.
int vector_x(const int* runs, int k) {
    return runs[k / kRunVectors] * kRunPixels + k % kRunVectors * kLaneCount;
}

// The pixels whose rays struck a sphere, with the nearest hit point, as intersect_ray_sphere
// computes it from its root.
void store_struck(const FRAME_SHADING& s, const int* runs, int vectors, const LANES* ux,
                  const LANES* uy, const LANES* uz, const LANES* best_distance,
                  const LANES* nearest, const LANES* root, STRUCK_PIXELS* struck) {
    const SCREEN_PLANE& plane = screen_plane();
    for (int k = 0; k < vectors; ++k) {
        const LANE_MASK shaded = is_shaded(best_distance[k]);
        if (!any_lane(shaded)) continue;
        const int n = struck->count;
        compress_store(&struck->x[n], shaded, load_lanes(&plane.column[vector_x(runs, k)]));
        compress_store(&struck->sphere[n], shaded, nearest[k]);
        compress_store(&struck->hit_x[n], shaded, along_ray(s.camera.x, root[k], ux[k]));
        compress_store(&struck->hit_y[n], shaded, along_ray(s.camera.y, root[k], uy[k]));
        struck->count +=
            compress_store(&struck->hit_z[n], shaded, along_ray(s.camera.z, root[k], uz[k]));
    }
}

// Sphere i against the rays of the runs that may meet it, keeping each ray's nearest hit so far:
// its distance, sphere and root.
void meet_sphere(const FRAME_SHADING& s, int i, const int* runs,
                 const unsigned runs_of_sphere[kSphereCount], int vectors, const LANES* ux,
                 const LANES* uy, const LANES* uz, LANES* best_distance, LANES* nearest,
                 LANES* root) {
    const LANES ox = broadcast(s.camera_x[i]), oy = broadcast(s.camera_y[i]);
    const LANES oz = broadcast(s.camera_z[i]), q = broadcast(s.camera_q[i]);
    // The vectors that cross the sphere in some lane, and their b and discriminant.
    int crossing[kGroupVectors];
    LANES b[kGroupVectors], d[kGroupVectors];
    int crossings = 0;
    for (int k = 0; k < vectors; ++k) {
        if (!(runs_of_sphere[i] >> runs[k / kRunVectors] & 1)) continue;
        b[crossings] = quadratic_b(ox, oy, oz, ux[k], uy[k], uz[k]);
        d[crossings] = discriminant(b[crossings], q);
        if (any_lane(crosses_sphere(d[crossings]))) crossing[crossings++] = k;
    }
    // Roots first, then distances, each a run of independent square roots.
    LANES t[kGroupVectors];
    LANE_MASK usable[kGroupVectors];
    for (int c = 0; c < crossings; ++c) {
        LANE_MASK equal;
        t[c] = choose_root(b[c], d[c], &equal, &usable[c]);
    }
    for (int c = 0; c < crossings; ++c) {
        const int k = crossing[c];
        // A lane whose discriminant does not cross computed NaN or worse, and the mask drops
        // it.
        LANES x = along_ray(s.camera.x, t[c], ux[k]), y = along_ray(s.camera.y, t[c], uy[k]);
        LANES z = along_ray(s.camera.z, t[c], uz[k]);
        // point_distance from (0, 0, 0) to the point: (0 - x) squared is x * x exactly.
        LANES distance = vector_length(x, y, z);
        LANE_MASK nearer =
            replaces_nearest(crosses_sphere(d[c]) & usable[c], distance, best_distance[k]);
        best_distance[k] = select(nearer, distance, best_distance[k]);
        nearest[k] = select(nearer, broadcast(i), nearest[k]);
        root[k] = select(nearer, t[c], root[k]);
    }
}

// Casts the rays of `count` runs, listed in `runs`, in ascending order.
void cast_run_group(const FRAME_SHADING& s, const CHAINED_ROWS& chained, int row, const int* runs,
                    int count, const unsigned runs_of_sphere[kSphereCount], STRUCK_PIXELS* struck) {
    const SCREEN_PLANE& plane = screen_plane();
    const int p = chained.at(row * kScreenWidth);
    const double py = plane.dy[row_y(row)];
    // The unit directions, as normalize_ray leaves them: the chain has divided z, and x and y are
    // divided by the length it kept; and the nearest hit so far: distance, sphere and root.
    LANES ux[kGroupVectors], uy[kGroupVectors], uz[kGroupVectors];
    LANES best_distance[kGroupVectors], nearest[kGroupVectors], root[kGroupVectors];
    const int vectors = count * kRunVectors;
    for (int k = 0; k < vectors; ++k) {
        const int x = vector_x(runs, k);
        ux[k] = load_lanes(&plane.dx[x]);
        uy[k] = broadcast(py);
        normalize_xy(load_lanes(&chained.length[p + x]), &ux[k], &uy[k]);
        uz[k] = load_lanes(&chained.dz[p + x]);
        best_distance[k] = root[k] = broadcast(kNoHitDistance);
        nearest[k] = broadcast(-1);
    }
    for (int i = 0; i < kSphereCount; ++i)
        meet_sphere(s, i, runs, runs_of_sphere, vectors, ux, uy, uz, best_distance, nearest, root);
    store_struck(s, runs, vectors, ux, uy, uz, best_distance, nearest, root, struck);
}

} // namespace

void cast_camera_rays(const FRAME_SHADING& s, const CHAINED_ROWS& chained, int row,
                      const unsigned runs_of_sphere[kSphereCount], STRUCK_PIXELS* struck) {
    unsigned any_run = 0;
    for (int i = 0; i < kSphereCount; ++i)
        any_run |= runs_of_sphere[i];
    int runs[kRunsAtOnce];
    int count = 0;
    for (unsigned left = any_run; left; left &= left - 1) {
        runs[count++] = __builtin_ctz(left);
        if (count == kRunsAtOnce) {
            cast_run_group(s, chained, row, runs, count, runs_of_sphere, struck);
            count = 0;
        }
    }
    if (count) cast_run_group(s, chained, row, runs, count, runs_of_sphere, struck);
}

} // namespace raydemo::RAYDEMO_TARGET
RAYDEMO_TARGET_END
