// The lane interface (lanes.h) on 64-bit ARM's NEON: two doubles in a 128-bit register.
// <arm_neon.h> comes first.
#pragma once

constexpr int kLaneCount = 2;

struct LANES {
    float64x2_t values;
};
struct LANE_MASK {
    uint64x2_t bits; // all set or all clear per lane
};

inline LANES broadcast(double v) { return {vdupq_n_f64(v)}; }
inline LANES load_lanes(const double* from) { return {vld1q_f64(from)}; }
inline void store_lanes(double* to, LANES v) { vst1q_f64(to, v.values); }

inline LANES operator+(LANES a, LANES b) { return {vaddq_f64(a.values, b.values)}; }
inline LANES operator-(LANES a, LANES b) { return {vsubq_f64(a.values, b.values)}; }
inline LANES operator*(LANES a, LANES b) { return {vmulq_f64(a.values, b.values)}; }
inline LANES operator/(LANES a, LANES b) {
    RAYDEMO_COUNT_DIVISION();
    return {vdivq_f64(a.values, b.values)};
}
// Flips the sign bit, so 0.0 becomes -0.0, which subtracting from zero would not give.
inline LANES operator-(LANES a) { return {vnegq_f64(a.values)}; }

inline LANE_MASK operator<(LANES a, LANES b) { return {vcltq_f64(a.values, b.values)}; }
inline LANE_MASK operator==(LANES a, LANES b) { return {vceqq_f64(a.values, b.values)}; }
inline LANE_MASK operator&(LANE_MASK a, LANE_MASK b) { return {vandq_u64(a.bits, b.bits)}; }
inline LANE_MASK operator|(LANE_MASK a, LANE_MASK b) { return {vorrq_u64(a.bits, b.bits)}; }
// NEON has no NOT on 64-bit lanes, so the mask is inverted as 32-bit ones; the bits come out the
// same at either width.
inline LANE_MASK operator~(LANE_MASK a) {
    return {vreinterpretq_u64_u32(vmvnq_u32(vreinterpretq_u32_u64(a.bits)))};
}

inline LANES square_root(LANES v) {
    RAYDEMO_COUNT_ROOT();
    return {vsqrtq_f64(v.values)};
}
// The choice is made bit by bit, so each mask lane must be all set or all clear: a partly set one
// would mix the bits of two doubles.
inline LANES select(LANE_MASK take_first, LANES first, LANES second) {
    return {vbslq_f64(take_first.bits, first.values, second.values)};
}
// NEON's own minimum and maximum differ on NaN, so these compare and select.
inline LANES lesser(LANES a, LANES b) { return select(a < b, a, b); }
// Written as b < a because common.h, included later, is what defines >. Equal lanes and lanes with
// a NaN give b.
inline LANES greater(LANES a, LANES b) { return select(b < a, a, b); }

inline unsigned lane_bits(LANE_MASK mask) {
    // A true lane is all ones, so its lowest bit is enough: lane 1 alone gives 2, both lanes give
    // 3.
    return unsigned(vgetq_lane_u64(mask.bits, 0) & 1) | unsigned(vgetq_lane_u64(mask.bits, 1) & 1)
                                                            << 1;
}
// Both values are written whatever the mask, so the caller needs room for two. With only lane 1
// kept, both places receive lane 1 and the result is 1; with none kept, the result is 0 and what
// was written does not count.
inline int compress_store(double* to, LANE_MASK keep, LANES v) {
    const unsigned bits = lane_bits(keep);
    to[0] = bits & 1 ? vgetq_lane_f64(v.values, 0) : vgetq_lane_f64(v.values, 1);
    to[1] = vgetq_lane_f64(v.values, 1);
    return int(bits & 1) + int(bits >> 1);
}
