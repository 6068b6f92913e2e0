// The camera rays' shortcut: a verdict that every ray of a run surely misses a sphere, which is
// exact: where it says so, the definition's intersect_ray_sphere finds a miss for each of those
// rays, and where it cannot be sure it says nothing, and the rays are cast. NaN anywhere leaves it
// unsure. Real is double or a lane type.
//
// The proof rests on the definition's quadratic (ray_steps.h) and on the bounds the chain keeps
// (run_extent.h); tests/verdicts_test.cpp holds it to the definition on rays that graze spheres.
//
// No include guard: included once in each namespace that uses it, like ray_steps.h, after it.

// The margin below every discriminant that the verdict leaves, relative to |o|^2 + 1.
constexpr double kMissMargin = 1e-9;

// Bounds on the unnormalised directions (px, py, z) of the camera rays of a run of pixels in one
// row, or of a run in each lane, and on their squared lengths.
template <class Real> struct RAY_BOUNDS {
    Real px_lo, px_hi;
    Real z_lo, z_hi;
    Real length_squared_lo;
};

// Whether every camera ray within `rays`, in the row whose plane y is py, surely misses sphere i.
//
// A camera ray's b is 2 (o . u), o being the camera minus the centre and u = v / |v| the unit
// direction, v = (px, py, z) the direction before normalising with z the value it entered with.
// So its discriminant is 4 ((o . v)^2 / |v|^2 - q). Interval arithmetic bounds o . v from the
// ranges of px and z, and (o . v)^2 < (q - margin) |v|^2 for all of them puts every discriminant
// below -4 margin. The margin, kMissMargin (|o|^2 + 1), is over a million times the rounding that
// separates these bounds from the values the definition computes (a few ulps of |o|^2 |v|^2). Such
// rays therefore get a negative discriminant in the definition too, a miss.
template <class Real>
inline auto misses_surely(const FRAME_SHADING& s, int i, const RAY_BOUNDS<Real>& rays, double py) {
    Real x_lo = s.camera_x[i] * rays.px_lo, x_hi = s.camera_x[i] * rays.px_hi;
    Real z_lo = s.camera_z[i] * rays.z_lo, z_hi = s.camera_z[i] * rays.z_hi;
    double y = s.camera_y[i] * py;
    Real dot_lo = lesser(x_lo, x_hi) + y + lesser(z_lo, z_hi);
    Real dot_hi = greater(x_lo, x_hi) + y + greater(z_lo, z_hi);
    Real dot_squared_hi = greater(dot_lo * dot_lo, dot_hi * dot_hi);
    return dot_squared_hi < s.miss_q[i] * rays.length_squared_lo;
}
