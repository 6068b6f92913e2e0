// The shadow rays' second shortcut: two verdicts of the definition's choose_root (ray_steps.h) on
// a discriminant d that crosses the sphere, from b and q alone, without the square root s of d,
// each exact for IEEE arithmetic: where a verdict says a root is surely usable or surely
// unusable, the definition agrees; where it cannot be sure, the full test runs. NaN leaves both
// unsure. Real is double or a lane type; tests/verdicts_test.cpp holds them to the definition at
// the ends of their ranges.
//
// - A root is usable where -b / 2 is above the threshold: the larger root (s - b) / 2 is at
//   least -b / 2, rounding being monotonic. This settles a shadow ray leaving the far side of its
//   own sphere, and any sphere ahead of it.
// - No root is usable where 0 < b < 1000 and -4 q < 1e-12 b: then s is at most b + 2|q| / b plus a
//   few ulps of b (for q >= 0 at most b, since sqrt(b * b) rounds to b), so the larger root is at
//   most |q| / b + 2e-13 < 1e-12, the smaller is negative, and with s > 1e-6 the two cannot round
//   to one value. The bound on b keeps its ulps small and b * b finite. This settles a shadow ray
//   leaving the lit side of its own sphere, whose start is on the sphere up to rounding, and any
//   sphere behind it.
//
// No include guard: included once in each namespace that uses it, like ray_steps.h, after it.

// Each is the test above in fewer operations, and the same for every b and q, since negating and
// scaling by a power of two round exactly (halving may round only far below the threshold, where
// neither form holds): -b / 2 > threshold is b < -2 threshold, and -4 q < 1e-12 b is
// 4 q > -1e-12 b, whose 4 q the discriminant computes too.
template <class Real> inline auto surely_usable(Real b) { return b < -2 * kRootThreshold; }
template <class Real> inline auto surely_unusable(Real b, Real q) {
    return (b > 0.0) & (b < 1e3) & (4 * q > -1e-12 * b);
}
