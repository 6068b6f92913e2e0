// The lane interface (lanes.h) in plain C++: four doubles in an array, each operation a loop over
// them, for any processor and compiler. The tests run it beside the vector targets, so that the
// kernels are held to the interface and not to one instruction set.
#pragma once

constexpr int kLaneCount = 4;

struct LANES {
    double values[kLaneCount];
};
struct LANE_MASK {
    bool values[kLaneCount];
};

inline LANES broadcast(double v) {
    LANES lanes;
    for (int l = 0; l < kLaneCount; ++l)
        lanes.values[l] = v;
    return lanes;
}
inline LANES load_lanes(const double* from) {
    LANES lanes;
    for (int l = 0; l < kLaneCount; ++l)
        lanes.values[l] = from[l];
    return lanes;
}
inline void store_lanes(double* to, LANES v) {
    for (int l = 0; l < kLaneCount; ++l)
        to[l] = v.values[l];
}

// Each lane of the result is `expression` of lane l of the arguments.
#define RAYDEMO_LANEWISE(Result, expression)                                                       \
    Result result;                                                                                 \
    for (int l = 0; l < kLaneCount; ++l)                                                           \
        result.values[l] = expression;                                                             \
    return result

inline LANES operator+(LANES a, LANES b) { RAYDEMO_LANEWISE(LANES, a.values[l] + b.values[l]); }
inline LANES operator-(LANES a, LANES b) { RAYDEMO_LANEWISE(LANES, a.values[l] - b.values[l]); }
inline LANES operator*(LANES a, LANES b) { RAYDEMO_LANEWISE(LANES, a.values[l] * b.values[l]); }
inline LANES operator/(LANES a, LANES b) {
    RAYDEMO_COUNT_DIVISION();
    RAYDEMO_LANEWISE(LANES, a.values[l] / b.values[l]);
}
inline LANES operator-(LANES a) { RAYDEMO_LANEWISE(LANES, -a.values[l]); }

inline LANE_MASK operator<(LANES a, LANES b) {
    RAYDEMO_LANEWISE(LANE_MASK, a.values[l] < b.values[l]);
}
inline LANE_MASK operator==(LANES a, LANES b) {
    RAYDEMO_LANEWISE(LANE_MASK, a.values[l] == b.values[l]);
}
inline LANE_MASK operator&(LANE_MASK a, LANE_MASK b) {
    RAYDEMO_LANEWISE(LANE_MASK, a.values[l] && b.values[l]);
}
inline LANE_MASK operator|(LANE_MASK a, LANE_MASK b) {
    RAYDEMO_LANEWISE(LANE_MASK, a.values[l] || b.values[l]);
}
inline LANE_MASK operator~(LANE_MASK a) { RAYDEMO_LANEWISE(LANE_MASK, !a.values[l]); }

inline LANES square_root(LANES v) {
    RAYDEMO_COUNT_ROOT();
    RAYDEMO_LANEWISE(LANES, std::sqrt(v.values[l]));
}
inline LANES select(LANE_MASK take_first, LANES first, LANES second) {
    RAYDEMO_LANEWISE(LANES, take_first.values[l] ? first.values[l] : second.values[l]);
}
inline LANES lesser(LANES a, LANES b) {
    RAYDEMO_LANEWISE(LANES, a.values[l] < b.values[l] ? a.values[l] : b.values[l]);
}
inline LANES greater(LANES a, LANES b) {
    RAYDEMO_LANEWISE(LANES, a.values[l] > b.values[l] ? a.values[l] : b.values[l]);
}

#undef RAYDEMO_LANEWISE

inline unsigned lane_bits(LANE_MASK mask) {
    unsigned bits = 0;
    for (int l = 0; l < kLaneCount; ++l)
        bits |= unsigned(mask.values[l]) << l;
    return bits;
}
inline int compress_store(double* to, LANE_MASK keep, LANES v) {
    int count = 0;
    for (int l = 0; l < kLaneCount; ++l) {
        to[count] = v.values[l];
        count += keep.values[l];
    }
    return count;
}
