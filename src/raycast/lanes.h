// Doubles in vector lanes. Every lane operation is the scalar IEEE operation on that lane,
// correctly rounded, so a lane computes bit for bit what scalar code computes. The operators and
// helpers mirror those of double (with bool for a mask), so that code can be written once for a
// double and for lanes.
//
// Arithmetic uses the GCC and Clang vector extensions. Comparisons use the instructions of SSE2
// and NEON where there are: GCC turns an OR of two extension comparisons into scalar code on
// plain SSE2.
#pragma once

#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__aarch64__) && defined(__ARM_NEON)
#include <arm_neon.h>
#endif

constexpr int kLaneCount = 2;
typedef double DoubleVector __attribute__((vector_size(kLaneCount * sizeof(double))));
typedef long long MaskVector __attribute__((vector_size(kLaneCount * sizeof(long long))));

// Per lane true (all bits set) or false (all clear).
struct LaneMask {
    MaskVector bits;
    bool operator[](int lane) const { return bits[lane] != 0; }
};

struct Lanes {
    DoubleVector values;
    double operator[](int lane) const { return values[lane]; }
};

inline Lanes broadcast(double v) {
    Lanes lanes;
    for (int l = 0; l < kLaneCount; ++l)
        lanes.values[l] = v;
    return lanes;
}
inline Lanes load_lanes(const double* from) {
    Lanes lanes;
    std::memcpy(&lanes.values, from, sizeof lanes.values);
    return lanes;
}

inline Lanes operator+(Lanes a, Lanes b) { return {a.values + b.values}; }
inline Lanes operator-(Lanes a, Lanes b) { return {a.values - b.values}; }
inline Lanes operator*(Lanes a, Lanes b) { return {a.values * b.values}; }
inline Lanes operator/(Lanes a, Lanes b) { return {a.values / b.values}; }
inline Lanes operator-(Lanes a) { return {-a.values}; }
inline Lanes operator+(Lanes a, double b) { return a + broadcast(b); }
inline Lanes operator-(Lanes a, double b) { return a - broadcast(b); }
inline Lanes operator*(Lanes a, double b) { return a * broadcast(b); }
inline Lanes operator/(Lanes a, double b) { return a / broadcast(b); }
inline Lanes operator+(double a, Lanes b) { return broadcast(a) + b; }
inline Lanes operator-(double a, Lanes b) { return broadcast(a) - b; }
inline Lanes operator*(double a, Lanes b) { return broadcast(a) * b; }
inline Lanes operator/(double a, Lanes b) { return broadcast(a) / b; }

inline LaneMask operator<(Lanes a, Lanes b) {
#if defined(__SSE2__)
    return {(MaskVector)_mm_cmplt_pd(a.values, b.values)};
#elif defined(__aarch64__) && defined(__ARM_NEON)
    return {(MaskVector)vcltq_f64(a.values, b.values)};
#else
    return {(MaskVector)(a.values < b.values)};
#endif
}
inline LaneMask operator==(Lanes a, Lanes b) {
#if defined(__SSE2__)
    return {(MaskVector)_mm_cmpeq_pd(a.values, b.values)};
#elif defined(__aarch64__) && defined(__ARM_NEON)
    return {(MaskVector)vceqq_f64(a.values, b.values)};
#else
    return {(MaskVector)(a.values == b.values)};
#endif
}
inline LaneMask operator>(Lanes a, Lanes b) { return b < a; }
inline LaneMask operator<(Lanes a, double b) { return a < broadcast(b); }
inline LaneMask operator>(Lanes a, double b) { return broadcast(b) < a; }

inline LaneMask operator&(LaneMask a, LaneMask b) { return {a.bits & b.bits}; }
inline LaneMask operator|(LaneMask a, LaneMask b) { return {a.bits | b.bits}; }
inline LaneMask operator~(LaneMask a) { return {~a.bits}; }
inline LaneMask& operator&=(LaneMask& a, LaneMask b) { return a = a & b; }
inline LaneMask& operator|=(LaneMask& a, LaneMask b) { return a = a | b; }
// Where a lane holds NaN, which compares unequal to everything, itself included.
inline LaneMask is_nan(Lanes a) { return ~(a == a); }
inline bool is_nan(double a) { return a != a; }

inline double square_root(double v) { return std::sqrt(v); }
inline Lanes square_root(Lanes v) {
#if defined(__SSE2__)
    return {_mm_sqrt_pd(v.values)};
#elif defined(__aarch64__) && defined(__ARM_NEON)
    return {vsqrtq_f64(v.values)};
#else
    Lanes root;
    for (int l = 0; l < kLaneCount; ++l)
        root.values[l] = std::sqrt(v.values[l]);
    return root;
#endif
}

// The length of (x, y, z) as normalize_ray and point_distance take it: squares formed as x * x
// (records.cpp says why), added in the order x, y, z.
template <class Real> inline Real vector_length(Real x, Real y, Real z) {
    return square_root(x * x + y * y + z * z);
}

inline double select(bool take_first, double first, double second) {
    return take_first ? first : second;
}
inline Lanes select(LaneMask take_first, Lanes first, Lanes second) {
    MaskVector bits = (take_first.bits & (MaskVector)first.values) |
                      (~take_first.bits & (MaskVector)second.values);
    return {(DoubleVector)bits};
}

// The lesser and the greater of two values, a < b ? a : b and a > b ? a : b.
inline double lesser(double a, double b) { return a < b ? a : b; }
inline double greater(double a, double b) { return a > b ? a : b; }
inline Lanes lesser(Lanes a, Lanes b) {
#if defined(__SSE2__)
    return {_mm_min_pd(a.values, b.values)};
#else
    return select(a < b, a, b);
#endif
}
inline Lanes greater(Lanes a, Lanes b) {
#if defined(__SSE2__)
    return {_mm_max_pd(a.values, b.values)};
#else
    return select(a > b, a, b);
#endif
}

// The lanes in the opposite order.
inline Lanes swap_lanes(Lanes v) { return {__builtin_shufflevector(v.values, v.values, 1, 0)}; }

// Bit l set where lane l is true.
inline unsigned lane_bits(LaneMask mask) {
#if defined(__SSE2__)
    return static_cast<unsigned>(_mm_movemask_pd((__m128d)mask.bits));
#else
    unsigned bits = 0;
    for (int l = 0; l < kLaneCount; ++l)
        bits |= unsigned(mask[l]) << l;
    return bits;
#endif
}
inline bool any_lane(LaneMask mask) { return lane_bits(mask) != 0; }
inline bool every_lane(LaneMask mask) { return lane_bits(mask) == (1u << kLaneCount) - 1; }
