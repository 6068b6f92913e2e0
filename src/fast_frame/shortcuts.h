// The shortcuts by which the fast frame skips work, each a verdict that is exact: where it says a
// ray surely misses or a root is surely usable or unusable, the definition agrees, and where it
// cannot be sure it says so, and the full test runs. NaN anywhere leaves a verdict unsure. The
// blocker cones, the other shortcut, are find_blockers (frame_shading.h); the cut-off that a hit
// must be below to be shaded is is_shaded (ray_steps.h). Real is double or a lane type.
//
// No include guard: included once in each namespace that uses it, like ray_steps.h, after it.

// Bounds on the unnormalised directions (px, py, z) of the camera rays of a run of pixels in one
// row, or of a run in each lane, and on their squared lengths.
template <class Real> struct RAY_BOUNDS {
    Real px_lo, px_hi;
    Real z_lo, z_hi;
    Real length_squared_lo;
};

// A run's bounds (RUN_BOUNDS) as the chain goes through its pixels, each of which entered with z
// and was divided by `length`; start from infinity, minus infinity and all true. NaN, which the
// comparisons drop, is kept track of apart.
template <class Real, class Flag> struct RUN_EXTENT {
    Real z_lo, z_hi, length_squared_lo;
    Flag ordered;

    void extend(Real z, Real length) {
        z_lo = lesser(z_lo, z);
        z_hi = greater(z_hi, z);
        length_squared_lo = lesser(length_squared_lo, length * length);
        ordered = ordered & (z == z);
    }
    // Extends the bounds over those of another run.
    void merge(const RUN_EXTENT& other) {
        z_lo = lesser(z_lo, other.z_lo);
        z_hi = greater(z_hi, other.z_hi);
        length_squared_lo = lesser(length_squared_lo, other.length_squared_lo);
        ordered = ordered & other.ordered;
    }
    // The bounds, NaN where a NaN came by.
    void bounds(Real nan, Real* lo, Real* hi, Real* squared_lo) const {
        *lo = select(ordered, z_lo, nan);
        *hi = select(ordered, z_hi, nan);
        *squared_lo = select(ordered, length_squared_lo, nan);
    }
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

// Two verdicts of choose_root on a discriminant d that crosses the sphere, from b and q alone,
// without the square root s of d, each exact for IEEE arithmetic:
// - A root is usable where -b / 2 is above the threshold: the larger root (s - b) / 2 is at
//   least -b / 2, rounding being monotonic. This settles a shadow ray leaving the far side of its
//   own sphere, and any sphere ahead of it.
// - No root is usable where 0 < b < 1000 and -4 q < 1e-12 b: then s is at most b + 2|q| / b plus a
//   few ulps of b (for q >= 0 at most b, since sqrt(b * b) rounds to b), so the larger root is at
//   most |q| / b + 2e-13 < 1e-12, the smaller is negative, and with s > 1e-6 the two cannot round
//   to one value. The bound on b keeps its ulps small and b * b finite. This settles a shadow ray
//   leaving the lit side of its own sphere, whose start is on the sphere up to rounding, and any
//   sphere behind it.
template <class Real> inline auto surely_usable(Real b) { return -b * 0.5 > kRootThreshold; }
template <class Real> inline auto surely_unusable(Real b, Real q) {
    return (b > 0.0) & (b < 1e3) & (-4 * q < 1e-12 * b);
}
