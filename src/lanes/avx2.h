// The lane interface (lanes.h) on AVX2: four doubles in a 256-bit register. <immintrin.h> comes
// first; the code that includes this has AVX2 switched on.
#pragma once

constexpr int kLaneCount = 4;

struct LANES {
    __m256d values;
};
struct LANE_MASK {
    __m256d bits; // all set or all clear per lane
};

inline LANES broadcast(double v) { return {_mm256_set1_pd(v)}; }
inline LANES load_lanes(const double* from) { return {_mm256_loadu_pd(from)}; }
inline void store_lanes(double* to, LANES v) { _mm256_storeu_pd(to, v.values); }

inline LANES operator+(LANES a, LANES b) { return {_mm256_add_pd(a.values, b.values)}; }
inline LANES operator-(LANES a, LANES b) { return {_mm256_sub_pd(a.values, b.values)}; }
inline LANES operator*(LANES a, LANES b) { return {_mm256_mul_pd(a.values, b.values)}; }
inline LANES operator/(LANES a, LANES b) {
    RAYDEMO_COUNT_DIVISION();
    return {_mm256_div_pd(a.values, b.values)};
}
inline LANES operator-(LANES a) { return {_mm256_xor_pd(a.values, _mm256_set1_pd(-0.0))}; }

// Ordered, quiet comparisons: false where either side is NaN, as for doubles.
inline LANE_MASK operator<(LANES a, LANES b) {
    return {_mm256_cmp_pd(a.values, b.values, _CMP_LT_OQ)};
}
inline LANE_MASK operator==(LANES a, LANES b) {
    return {_mm256_cmp_pd(a.values, b.values, _CMP_EQ_OQ)};
}
inline LANE_MASK operator&(LANE_MASK a, LANE_MASK b) { return {_mm256_and_pd(a.bits, b.bits)}; }
inline LANE_MASK operator|(LANE_MASK a, LANE_MASK b) { return {_mm256_or_pd(a.bits, b.bits)}; }
inline LANE_MASK operator~(LANE_MASK a) {
    return {_mm256_xor_pd(a.bits, _mm256_castsi256_pd(_mm256_set1_epi32(-1)))};
}

inline LANES square_root(LANES v) {
    RAYDEMO_COUNT_ROOT();
    return {_mm256_sqrt_pd(v.values)};
}
inline LANES select(LANE_MASK take_first, LANES first, LANES second) {
    return {_mm256_blendv_pd(second.values, first.values, take_first.bits)};
}
// vminpd and vmaxpd give their second operand unless the first is strictly less (greater).
inline LANES lesser(LANES a, LANES b) { return {_mm256_min_pd(a.values, b.values)}; }
inline LANES greater(LANES a, LANES b) { return {_mm256_max_pd(a.values, b.values)}; }

inline unsigned lane_bits(LANE_MASK mask) { return unsigned(_mm256_movemask_pd(mask.bits)); }
// The kept lanes moved to the front by a permutation of 32-bit halves, one for each mask.
inline int compress_store(double* to, LANE_MASK keep, LANES v) {
    alignas(32) static const int kFront[16][8] = {
        {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7}, {2, 3, 0, 1, 4, 5, 6, 7},
        {0, 1, 2, 3, 4, 5, 6, 7}, {4, 5, 0, 1, 2, 3, 6, 7}, {0, 1, 4, 5, 2, 3, 6, 7},
        {2, 3, 4, 5, 0, 1, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7}, {6, 7, 0, 1, 2, 3, 4, 5},
        {0, 1, 6, 7, 2, 3, 4, 5}, {2, 3, 6, 7, 0, 1, 4, 5}, {0, 1, 2, 3, 6, 7, 4, 5},
        {4, 5, 6, 7, 0, 1, 2, 3}, {0, 1, 4, 5, 6, 7, 2, 3}, {2, 3, 4, 5, 6, 7, 0, 1},
        {0, 1, 2, 3, 4, 5, 6, 7}};
    const unsigned bits = lane_bits(keep);
    const __m256i front = _mm256_load_si256(reinterpret_cast<const __m256i*>(kFront[bits]));
    _mm256_storeu_pd(
        to, _mm256_castsi256_pd(_mm256_permutevar8x32_epi32(_mm256_castpd_si256(v.values), front)));
    return __builtin_popcount(bits);
}
