// The lane interface (lanes.h) on SSE2: two doubles in a 128-bit register. Every x86-64 processor
// has it; the web build runs it through WebAssembly's 128-bit SIMD. <emmintrin.h> comes first.
#pragma once

constexpr int kLaneCount = 2;

struct LANES {
    __m128d values;
};
struct LANE_MASK {
    __m128d bits; // all set or all clear per lane
};

inline LANES broadcast(double v) { return {_mm_set1_pd(v)}; }
inline LANES load_lanes(const double* from) { return {_mm_loadu_pd(from)}; }
inline void store_lanes(double* to, LANES v) { _mm_storeu_pd(to, v.values); }

inline LANES operator+(LANES a, LANES b) { return {_mm_add_pd(a.values, b.values)}; }
inline LANES operator-(LANES a, LANES b) { return {_mm_sub_pd(a.values, b.values)}; }
inline LANES operator*(LANES a, LANES b) { return {_mm_mul_pd(a.values, b.values)}; }
inline LANES operator/(LANES a, LANES b) {
    RAYDEMO_COUNT_DIVISION();
    return {_mm_div_pd(a.values, b.values)};
}
inline LANES operator-(LANES a) { return {_mm_xor_pd(a.values, _mm_set1_pd(-0.0))}; }

inline LANE_MASK operator<(LANES a, LANES b) { return {_mm_cmplt_pd(a.values, b.values)}; }
inline LANE_MASK operator==(LANES a, LANES b) { return {_mm_cmpeq_pd(a.values, b.values)}; }
inline LANE_MASK operator&(LANE_MASK a, LANE_MASK b) { return {_mm_and_pd(a.bits, b.bits)}; }
inline LANE_MASK operator|(LANE_MASK a, LANE_MASK b) { return {_mm_or_pd(a.bits, b.bits)}; }
inline LANE_MASK operator~(LANE_MASK a) {
    return {_mm_xor_pd(a.bits, _mm_castsi128_pd(_mm_set1_epi32(-1)))};
}

inline LANES square_root(LANES v) {
    RAYDEMO_COUNT_ROOT();
    return {_mm_sqrt_pd(v.values)};
}
inline LANES select(LANE_MASK take_first, LANES first, LANES second) {
    return {_mm_or_pd(_mm_and_pd(take_first.bits, first.values),
                      _mm_andnot_pd(take_first.bits, second.values))};
}
// minpd and maxpd give their second operand unless the first is strictly less (greater).
// WebAssembly's pmin and pmax are those with the operands the other way round, an instruction
// each where emscripten's _mm_min_pd and _mm_max_pd compare and select.
#if defined(__wasm_simd128__)
inline LANES lesser(LANES a, LANES b) {
    return {__m128d(wasm_f64x2_pmin(v128_t(b.values), v128_t(a.values)))};
}
inline LANES greater(LANES a, LANES b) {
    return {__m128d(wasm_f64x2_pmax(v128_t(b.values), v128_t(a.values)))};
}
#else
inline LANES lesser(LANES a, LANES b) { return {_mm_min_pd(a.values, b.values)}; }
inline LANES greater(LANES a, LANES b) { return {_mm_max_pd(a.values, b.values)}; }
#endif

inline unsigned lane_bits(LANE_MASK mask) { return unsigned(_mm_movemask_pd(mask.bits)); }
inline int compress_store(double* to, LANE_MASK keep, LANES v) {
    const unsigned bits = lane_bits(keep);
    to[0] = _mm_cvtsd_f64(bits & 1 ? v.values : _mm_unpackhi_pd(v.values, v.values));
    to[1] = _mm_cvtsd_f64(_mm_unpackhi_pd(v.values, v.values));
    return int(bits & 1) + int(bits >> 1);
}
