// The lane interface (lanes.h) on AVX-512: eight doubles in a 512-bit register, with a lane mask
// in a mask register. <immintrin.h> comes first; the code that includes this has AVX-512 F, DQ,
// BW and VL switched on.
#pragma once

constexpr int kLaneCount = 8;

struct LANES {
    __m512d values;
};
struct LANE_MASK {
    __mmask8 bits; // bit l for lane l
};

inline LANES broadcast(double v) { return {_mm512_set1_pd(v)}; }
inline LANES load_lanes(const double* from) { return {_mm512_loadu_pd(from)}; }
inline void store_lanes(double* to, LANES v) { _mm512_storeu_pd(to, v.values); }

inline LANES operator+(LANES a, LANES b) { return {_mm512_add_pd(a.values, b.values)}; }
inline LANES operator-(LANES a, LANES b) { return {_mm512_sub_pd(a.values, b.values)}; }
inline LANES operator*(LANES a, LANES b) { return {_mm512_mul_pd(a.values, b.values)}; }
inline LANES operator/(LANES a, LANES b) {
    RAYDEMO_COUNT_DIVISION();
    return {_mm512_div_pd(a.values, b.values)};
}
inline LANES operator-(LANES a) { return {_mm512_xor_pd(a.values, _mm512_set1_pd(-0.0))}; }

// Ordered, quiet comparisons: false where either side is NaN, as for doubles.
inline LANE_MASK operator<(LANES a, LANES b) {
    return {_mm512_cmp_pd_mask(a.values, b.values, _CMP_LT_OQ)};
}
inline LANE_MASK operator==(LANES a, LANES b) {
    return {_mm512_cmp_pd_mask(a.values, b.values, _CMP_EQ_OQ)};
}
inline LANE_MASK operator&(LANE_MASK a, LANE_MASK b) { return {__mmask8(a.bits & b.bits)}; }
inline LANE_MASK operator|(LANE_MASK a, LANE_MASK b) { return {__mmask8(a.bits | b.bits)}; }
inline LANE_MASK operator~(LANE_MASK a) { return {__mmask8(~a.bits)}; }

inline LANES square_root(LANES v) {
    RAYDEMO_COUNT_ROOT();
    return {_mm512_sqrt_pd(v.values)};
}
// The blend takes its third operand where the mask is set.
inline LANES select(LANE_MASK take_first, LANES first, LANES second) {
    return {_mm512_mask_blend_pd(take_first.bits, second.values, first.values)};
}
// vminpd and vmaxpd give their second operand unless the first is strictly less (greater).
inline LANES lesser(LANES a, LANES b) { return {_mm512_min_pd(a.values, b.values)}; }
inline LANES greater(LANES a, LANES b) { return {_mm512_max_pd(a.values, b.values)}; }

inline unsigned lane_bits(LANE_MASK mask) { return mask.bits; }
// Compressed in a register, then stored whole: a compressing store to memory is slow on some
// processors.
inline int compress_store(double* to, LANE_MASK keep, LANES v) {
    _mm512_storeu_pd(to, _mm512_maskz_compress_pd(keep.bits, v.values));
    return __builtin_popcount(keep.bits);
}
