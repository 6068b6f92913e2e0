// The lane interface of each target against the same operations on doubles, lane by lane and bit
// for bit, on values that reach IEEE arithmetic's corners.
#include "target.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "raycast.h"
#include "target_test.h"

// Draws two vectors of doubles per round, loads them into lanes, and holds each lane operation's
// result against the plain double expression for the same lane. Numeric results go through
// same_value, which tells 0 from -0 but takes any NaN for any other; comparisons are checked as
// one bit a lane. The code sits in the target's own namespace, and the registration after the
// region calls it once the processor is known to run that target.
RAYDEMO_TARGET_BEGIN
namespace raydemo::RAYDEMO_TARGET {
#include "target_lanes.h"

namespace {

// Pairs of these overflow, underflow or turn into NaN: 1e300 * 1e300 is infinite, -1e-300 * 1e-300
// is -0, and INFINITY - INFINITY is NaN.
const double kCorners[] = {0.0,      -0.0,   1.0,         -1.0,          0.5,       1.0 / 3,
                           2.0,      7.25,   -1e-300,     1e-300,        1e300,     -1e300,
                           4.9e-324, 1e-12,  65534.0,     INFINITY,      -INFINITY, NAN,
                           -NAN,     3.0e10, -123.456e-7, 0.999999999999};

// kLaneCount values drawn from the corners and from random doubles, NaN only where `with_nan`.
std::vector<double> draw(std::mt19937_64* random, bool with_nan) {
    std::vector<double> values(kLaneCount);
    for (double& v : values) {
        // Only a NaN differs from itself, so the loop draws again just for a NaN that the caller
        // refused.
        do {
            if ((*random)() % 3) {
                v = kCorners[(*random)() % (sizeof kCorners / sizeof kCorners[0])];
            } else {
                // A whole number from -1000000 to 1000000 times a power of two from -40 to 39,
                // which a double holds exactly.
                v = std::ldexp(double((*random)() % 2000001) - 1000000, int((*random)() % 80) - 40);
            }
        } while (!with_nan && v != v);
    }
    return values;
}

} // namespace

// RAYDEMO_TARGET_TEST joins suite and test name with an underscore to call this, so the name must
// keep that form.
void Lanes_EachOperationIsTheDoubleOneInEveryLane() {
    // The fixed seed makes a failing round repeat on the next run.
    std::mt19937_64 random(2024);
    for (int round = 0; round < 20000; ++round) {
        const std::vector<double> a = draw(&random, true), b = draw(&random, true);
        const LANES x = load_lanes(a.data()), y = load_lanes(b.data());
        double out[kLaneCount];
        // A failed ASSERT leaves only this lambda, so the operations after it are still checked.
        auto expect_lanes = [&](LANES got, auto expected, const char* what) {
            store_lanes(out, got);
            for (int l = 0; l < kLaneCount; ++l)
                ASSERT_TRUE(same_value(expected(a[l], b[l]), out[l]))
                    << what << " lane " << l << ": " << a[l] << ", " << b[l] << " gave " << out[l];
        };
        // Bit l of the mask stands for lane l.
        auto expect_bits = [&](LANE_MASK got, auto expected, const char* what) {
            const unsigned bits = lane_bits(got);
            for (int l = 0; l < kLaneCount; ++l)
                ASSERT_EQ(bool(expected(a[l], b[l])), bool(bits >> l & 1))
                    << what << " lane " << l << ": " << a[l] << ", " << b[l];
        };
        expect_lanes(
            x + y, [](double p, double q) { return p + q; }, "+");
        expect_lanes(
            x - y, [](double p, double q) { return p - q; }, "-");
        expect_lanes(
            x * y, [](double p, double q) { return p * q; }, "*");
        expect_lanes(
            x / y, [](double p, double q) { return p / q; }, "/");
        // Subtracting from 0 would not do: 0 - 0 is 0, while the negation of 0 is -0.
        expect_lanes(
            -x, [](double p, double) { return -p; }, "negation");
        expect_lanes(
            square_root(x), [](double p, double) { return std::sqrt(p); }, "root");
        // The operand order matters: when the comparison is false the second is taken, so (NaN, 1)
        // gives 1, (1, NaN) gives NaN and (-0, 0) gives 0.
        expect_lanes(
            lesser(x, y), [](double p, double q) { return p < q ? p : q; }, "lesser");
        expect_lanes(
            greater(x, y), [](double p, double q) { return p > q ? p : q; }, "greater");
        expect_lanes(
            select(x < y, x, y), [](double p, double q) { return p < q ? p : q; }, "select");
        expect_lanes(
            x + 2.5, [](double p, double) { return p + 2.5; }, "+ double");
        expect_lanes(
            broadcast(a[0]), [&](double, double) { return a[0]; }, "broadcast");
        expect_bits(
            x < y, [](double p, double q) { return p < q; }, "<");
        expect_bits(
            x > y, [](double p, double q) { return p > q; }, ">");
        expect_bits(
            x == y, [](double p, double q) { return p == q; }, "==");
        expect_bits(
            x > 0.5, [](double p, double) { return p > 0.5; }, "> double");
        expect_bits((x < y) & (y < 1.0), [](double p, double q) { return p < q && q < 1.0; }, "&");
        expect_bits((x < y) | (y < 1.0), [](double p, double q) { return p < q || q < 1.0; }, "|");
        // With a NaN in either operand this is true, where p >= q would be false.
        expect_bits(
            ~(x < y), [](double p, double q) { return !(p < q); }, "~");
        expect_bits(
            no_lane(), [](double, double) { return false; }, "no_lane");
        for (int l = 0; l < kLaneCount; ++l)
            ASSERT_TRUE(same_value(a[l], lane(x, l))) << "lane " << l;
        double compressed[kLaneCount];
        const unsigned kept = lane_bits(x < y);
        // Kept lanes are packed to the front in order: bits 1010 put lane 1 in slot 0 and lane 3
        // in slot 1. Slots past the count are not checked.
        ASSERT_EQ(__builtin_popcount(kept), compress_store(compressed, x < y, x));
        for (int l = 0, n = 0; l < kLaneCount; ++l) {
            if (kept >> l & 1) {
                ASSERT_TRUE(same_value(a[l], compressed[n++])) << "kept lane " << l;
            }
        }
        ASSERT_EQ(lane_bits(x < y) != 0, any_lane(x < y));
        // With four lanes the full mask is 15, so a stray bit above the lanes would fail here.
        ASSERT_EQ(lane_bits(x < y) == (1u << kLaneCount) - 1, every_lane(x < y));
    }
}

} // namespace raydemo::RAYDEMO_TARGET
RAYDEMO_TARGET_END

RAYDEMO_TARGET_TEST(Lanes, EachOperationIsTheDoubleOneInEveryLane)
