// The pixels of a row whose camera ray meets a sphere, as the kernels hand them along a row's
// road: the camera rays list them, the shadow rays key each by its shade, and the colouring
// paints them a span of one key at a time. Included inside the target's namespace after
// target_lanes.h.
#pragma once

// Where and which sphere, kept as doubles, in which they are found, and the hit point; then, with
// the shadow rays cast, a key of each that tells its shade. In the order of x. Entries past the
// last repeat it up to a whole vector, so that the shadow rays run in whole lanes, and there is
// room for a whole vector more, where the keys end with one that no key equals.
struct STRUCK_PIXELS {
    int count = 0;
    alignas(64) double x[kScreenWidth + 2 * kLaneCount];
    alignas(64) double sphere[kScreenWidth + 2 * kLaneCount];
    alignas(64) double hit_x[kScreenWidth + 2 * kLaneCount];
    alignas(64) double hit_y[kScreenWidth + 2 * kLaneCount];
    alignas(64) double hit_z[kScreenWidth + 2 * kLaneCount];
    alignas(64) double span_key[kScreenWidth + 2 * kLaneCount];
};

// The key of a struck pixel: (x less its place in the list) * 32 + sphere * 2 + 1 if in shadow,
// all small integers and so exact. Neighbours in the list that are neighbours on the screen and
// have one shade have one key: x less the place stays the same along a span.
constexpr int kKeySphere = 2;
constexpr int kKeyPlace = 32;
static_assert(kSphereCount * kKeySphere <= kKeyPlace, "keys tell the spheres apart");

inline LANES span_key(LANES x, LANES place, LANES sphere, LANE_MASK in_shadow) {
    return (x - place) * double(kKeyPlace) + sphere * double(kKeySphere) +
           select(in_shadow, broadcast(1), broadcast(0));
}
// What a key says of its span's shade: which sphere was struck, and whether in shadow.
inline int key_sphere(int key) { return key % kKeyPlace / kKeySphere; }
inline bool key_in_shadow(int key) { return key % kKeySphere; }
