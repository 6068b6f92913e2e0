// Shadow rays in lanes, one struck pixel to a lane: ray_color's shadow test, against the spheres
// that can block each ray only (blocker_cones.h), mostly settled without a square root
// (root_verdicts.h).
#include "target.h"

#include "kernels.h"
#include "raycast.h"

RAYDEMO_TARGET_BEGIN
namespace raydemo::RAYDEMO_TARGET {
#include "target_lanes.h"

#include "root_verdicts.h"
#include "shadow_rays.h"

namespace {

// Fills the entries past the last struck pixel, up to a whole vector, with copies of it.
void fill_last_vector(STRUCK_PIXELS* struck) {
    const int last = struck->count - 1;
    for (int i = struck->count; i % kLaneCount; ++i) {
        struck->x[i] = struck->x[last];
        struck->sphere[i] = struck->sphere[last];
        struck->hit_x[i] = struck->hit_x[last];
        struck->hit_y[i] = struck->hit_y[last];
        struck->hit_z[i] = struck->hit_z[last];
    }
}

} // namespace

// A vector of rays at a time, from their directions to their keys, trying only the spheres that can
// block one of them: a pass over every vector for each sphere, with a branch per vector that the
// processor could not foresee, had cost more than the tests. Which sphere blocks does not matter,
// so a vector stops being tested once every lane is blocked.
void cast_shadow_rays(const FRAME_SHADING& s, STRUCK_PIXELS* struck) {
    if (struck->count == 0) return;
    fill_last_vector(struck);
    const int vectors = (struck->count + kLaneCount - 1) / kLaneCount;
    const SCREEN_PLANE& plane = screen_plane();
    for (int k = 0; k < vectors; ++k) {
        const int first = k * kLaneCount;
        const LANES hx = load_lanes(&struck->hit_x[first]), hy = load_lanes(&struck->hit_y[first]);
        const LANES hz = load_lanes(&struck->hit_z[first]);
        LANES dx, dy, dz;
        towards_light(s.light.x, s.light.y, s.light.z, hx, hy, hz, &dx, &dy, &dz);
        const LANES sphere = load_lanes(&struck->sphere[first]);
        double spheres[kLaneCount];
        store_lanes(spheres, sphere);
        unsigned blockers = 0;
        for (int l = 0; l < kLaneCount; ++l)
            blockers |= s.blockers[static_cast<int>(spheres[l])];
        LANE_MASK blocked = no_lane();
        for (unsigned left = blockers; left && !every_lane(blocked); left &= left - 1) {
            const int i = __builtin_ctz(left);
            LANES ox = hx - s.center_x[i], oy = hy - s.center_y[i], oz = hz - s.center_z[i];
            LANES b = quadratic_b(ox, oy, oz, dx, dy, dz);
            LANES q = quadratic_q(ox, oy, oz, s.radius_squared[i]);
            LANES d = discriminant(b, q);
            LANE_MASK crosses = crosses_sphere(d);
            blocked |= crosses & surely_usable(b);
            LANE_MASK open = crosses & ~blocked & ~surely_unusable(b, q);
            if (any_lane(open)) {
                LANE_MASK equal, usable;
                choose_root(b, d, &equal, &usable);
                blocked |= open & usable;
            }
        }
        // The place in the list: first + l, which is what column holds at first + l.
        const LANES place = load_lanes(&plane.column[first]);
        store_lanes(&struck->span_key[first],
                    span_key(load_lanes(&struck->x[first]), place, sphere, blocked));
    }
    // A vector of keys that no key equals ends the list, for those who compare keys a vector at a
    // time: the keys past the last entry already differ from its key, but there may be none.
    store_lanes(&struck->span_key[vectors * kLaneCount], broadcast(NAN));
}

} // namespace raydemo::RAYDEMO_TARGET
RAYDEMO_TARGET_END
