// Vectors in space, and the search for the first value at which a test turns, for the tests that
// build rays and scenes at the edges of the fast frame's shortcuts.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>

#include "raycast.h"

namespace raydemo {

struct VECTOR {
    double x, y, z;
};

inline VECTOR scaled(VECTOR v, double by) { return {v.x * by, v.y * by, v.z * by}; }
inline VECTOR plus(VECTOR a, VECTOR b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline double dot(VECTOR a, VECTOR b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// v divided by its length, as normalize_ray does it.
inline VECTOR unit(VECTOR v) {
    normalize(&v.x, &v.y, &v.z);
    return v;
}

// A direction of space, each as likely as any other.
inline VECTOR random_direction(std::mt19937_64* random) {
    std::normal_distribution<double> normal;
    const double x = normal(*random), y = normal(*random), z = normal(*random);
    return unit({x, y, z});
}

// The unit vector across the unit vector `v` that leans towards `towards`: what of `towards` is
// not along v, divided by its length.
inline VECTOR across(VECTOR v, VECTOR towards) {
    return unit(plus(towards, scaled(v, -dot(towards, v))));
}

// The least double from lo to hi, both positive, for which `turned` holds, given that it holds
// for hi and, once it holds, for every greater value: a bisection of the integers that order
// positive doubles, so that the value found and the one before it differ in the last bit.
template <class Turned> double first_turned(double lo, double hi, Turned turned) {
    auto bits = [](double v) {
        std::uint64_t b;
        std::memcpy(&b, &v, sizeof b);
        return b;
    };
    auto value = [](std::uint64_t b) {
        double v;
        std::memcpy(&v, &b, sizeof v);
        return v;
    };
    std::uint64_t below = bits(lo), at = bits(hi);
    while (at - below > 1) {
        const std::uint64_t middle = below + (at - below) / 2;
        (turned(value(middle)) ? at : below) = middle;
    }
    return value(at);
}

} // namespace raydemo
