// The bounds that the chain keeps of each run of pixels as it goes (RUN_BOUNDS,
// direction_chain.h), for the camera rays' shortcut (miss_verdict.h). Real is double or a lane
// type.
//
// No include guard: included once in each namespace that uses it, like ray_steps.h, after it.

// A run's bounds as the chain goes through its pixels, each of which entered with z and was
// divided by `length`; start from infinity, minus infinity and all true. NaN, which the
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
