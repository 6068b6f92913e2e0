// Doubles in vector lanes: the interface that every instruction set's header implements, for the
// fast frame's kernels. Each lane operation is the scalar IEEE operation on that lane, correctly
// rounded, so a lane computes bit for bit what scalar code computes, and the operations and their
// names mirror those on a double (ray_steps.h), so that a step is written once for both.
//
// A target's header is included inside that target's namespace (src/fast_frame/target_lanes.h),
// where the target's instruction set is switched on, and defines there:
//
//   kLaneCount                        2 (SSE2, NEON), 4 (AVX2, generic) or 8 (AVX-512)
//   LANES, LANE_MASK                  kLaneCount doubles; kLaneCount true or false
//   broadcast(v)                      v in every lane
//   load_lanes(p), store_lanes(p, v)  kLaneCount doubles from or to p, which need no alignment
//   a + b, a - b, a * b, a / b, -a    per lane
//   a < b, a == b                     per lane; false where either is NaN
//   m & n, m | n, ~m                  per lane
//   square_root(v)                    per lane, correctly rounded
//
// a / b and square_root(v) count themselves first, RAYDEMO_COUNT_DIVISION() and
// RAYDEMO_COUNT_ROOT(), in a build that counts the divider's work (target.h).
//   select(m, a, b)                   per lane, m ? a : b
//   lesser(a, b), greater(a, b)       per lane, a < b ? a : b and a > b ? a : b
//   lane_bits(m)                      bit l set where lane l is true
//   compress_store(p, m, v)           the lanes of v where m is true, in order, to p on; returns
//                                     how many, and may write any of kLaneCount values from p
//
// common.h then derives the rest from these: lane(v, l), lane l as a double; operators with a
// double on one side, a > b, &=, |=; no_lane, any_lane and every_lane.
#pragma once
