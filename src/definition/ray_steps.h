// The steps of casting a ray, each written once for a double and for doubles in vector lanes, so
// that the fast frame computes exactly what the definition computes: the same operations in the
// same order. Real is double or a lane type; Flag is bool or its lane mask.
//
// No include guard, on purpose: raycast.h includes this once in namespace raydemo for doubles, and
// each vector target of the fast frame includes it again inside its own namespace, after its
// lanes (src/fast_frame/target_lanes.h), so that every instantiation is compiled for that target.
// Includers bring <cmath> and raycast.h's constants first. The steps take no argument of a
// type declared outside the namespace they are included in, whose own copy argument-dependent
// lookup would find as well.

// The operations on a double that the lane layer names alike.
inline double square_root(double v) { return std::sqrt(v); }
inline double select(bool take_first, double first, double second) {
    return take_first ? first : second;
}
// The lesser and the greater of two values, a < b ? a : b and a > b ? a : b.
inline double lesser(double a, double b) { return a < b ? a : b; }
inline double greater(double a, double b) { return a > b ? a : b; }

// normalize_ray's rule. Squares are formed as x * x (records.cpp says why) and added in the order
// x, y, z; the camera's chain keeps dx^2 + dy^2 of each pixel, so the sum of the first two comes
// in as one value.
template <class Real> inline Real direction_length(Real xy_squares, Real z) {
    return square_root(xy_squares + z * z);
}
template <class Real> inline Real vector_length(Real x, Real y, Real z) {
    return direction_length(x * x + y * y, z);
}
// normalize_ray in two halves, for the camera's chain, which runs the first for every pixel and
// the second only where it needs x and y: z divided by the length, which is returned; then x and y.
template <class Real> inline Real normalize_z(Real xy_squares, Real* z) {
    Real length = direction_length(xy_squares, *z);
    *z = *z / length;
    return length;
}
template <class Real> inline void normalize_xy(Real length, Real* x, Real* y) {
    *x = *x / length;
    *y = *y / length;
}
template <class Real> inline void normalize(Real* x, Real* y, Real* z) {
    normalize_xy(normalize_z(*x * *x + *y * *y, z), x, y);
}

// intersect_ray_sphere's quadratic. (ox, oy, oz) is the ray's origin minus the sphere's centre,
// (dx, dy, dz) the ray's unit direction; the leading coefficient, the direction's squared length,
// is taken as 1.
template <class Real>
inline Real quadratic_b(Real ox, Real oy, Real oz, Real dx, Real dy, Real dz) {
    return 2 * (ox * dx + oy * dy + oz * dz);
}
template <class Real> inline Real quadratic_q(Real ox, Real oy, Real oz, double radius_squared) {
    return (ox * ox + oy * oy + oz * oz) - radius_squared;
}
template <class Real> inline Real discriminant(Real b, Real q) { return b * b - 4 * q; }

// Whether the ray crosses the sphere at all: a NaN discriminant does not.
template <class Real> inline auto crosses_sphere(Real d) { return d > kRootThreshold; }

// The root that is taken, given b and a discriminant that crosses. `equal`: the two roots compare
// equal, and that root is taken untested. `usable`: some root is taken, the equal one or the
// nearer usable one of two distinct roots.
template <class Real, class Flag>
inline Real choose_root(Real b, Real d, Flag* equal, Flag* usable) {
    Real s = square_root(d);
    Real t1 = (s - b) * 0.5; // the larger root
    Real t2 = (-b - s) * 0.5;
    Flag nearer_usable = t2 > kRootThreshold;
    *equal = t1 == t2;
    *usable = *equal | nearer_usable | (t1 > kRootThreshold);
    return select(*equal, t1, select(nearer_usable, t2, t1));
}

// A coordinate of the point at distance t along a ray: origin + t * direction.
template <class Origin, class Real> inline Real along_ray(Origin origin, Real t, Real direction) {
    return origin + t * direction;
}

// ray_color's choice of the nearest hit: a hit replaces the best so far only when strictly nearer,
// so that of equal distances the earlier sphere's stays.
template <class Flag, class Real> inline Flag replaces_nearest(Flag hit, Real distance, Real best) {
    return hit & (distance < best);
}

// Whether the nearest hit is near enough to be shaded: strictly below 65534, although a hit is
// taken from below 65535.
template <class Real> inline auto is_shaded(Real best_distance) {
    return best_distance < kFarthestShaded;
}

// The shadow ray's direction from the hit point (x, y, z): towards the light at (lx, ly, lz),
// normalised as normalize_ray does it.
template <class Real>
inline void towards_light(double lx, double ly, double lz, Real x, Real y, Real z, Real* dx,
                          Real* dy, Real* dz) {
    *dx = lx - x;
    *dy = ly - y;
    *dz = lz - z;
    normalize(dx, dy, dz);
}
