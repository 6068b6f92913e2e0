// What every target's lanes derive from the interface (lanes.h). Included after the target's
// header, in the same namespace.
#pragma once

inline LANES operator+(LANES a, double b) { return a + broadcast(b); }
inline LANES operator-(LANES a, double b) { return a - broadcast(b); }
inline LANES operator*(LANES a, double b) { return a * broadcast(b); }
// The target's own division does the work, so a build that counts divisions counts one here for
// the whole vector, not one per lane.
inline LANES operator/(LANES a, double b) { return a / broadcast(b); }
inline LANES operator+(double a, LANES b) { return broadcast(a) + b; }
inline LANES operator-(double a, LANES b) { return broadcast(a) - b; }
inline LANES operator*(double a, LANES b) { return broadcast(a) * b; }
inline LANES operator/(double a, LANES b) { return broadcast(a) / b; }

// Goes through memory because the interface has no way to read a single lane; l must lie in 0 to
// kLaneCount - 1.
inline double lane(LANES v, int l) {
    double values[kLaneCount];
    store_lanes(values, v);
    return values[l];
}

// Swapping the operands keeps the NaN rule of <: false where either side is NaN.
inline LANE_MASK operator>(LANES a, LANES b) { return b < a; }
inline LANE_MASK operator<(LANES a, double b) { return a < broadcast(b); }
inline LANE_MASK operator>(LANES a, double b) { return broadcast(b) < a; }
inline LANE_MASK& operator&=(LANE_MASK& a, LANE_MASK b) { return a = a & b; }
inline LANE_MASK& operator|=(LANE_MASK& a, LANE_MASK b) { return a = a | b; }

// The value lane_bits gives when all lanes are true: with four lanes, (1 << 4) - 1 = 15.
constexpr unsigned kEveryLane = (1u << kLaneCount) - 1;
// Zero equals itself in every lane, so the complement is false everywhere, whatever form the
// target's mask takes.
inline LANE_MASK no_lane() { return ~(broadcast(0) == broadcast(0)); }
inline bool any_lane(LANE_MASK mask) { return lane_bits(mask) != 0; }
inline bool every_lane(LANE_MASK mask) { return lane_bits(mask) == kEveryLane; }
