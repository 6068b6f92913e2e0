// The divider's pace in this target's lanes (divider.h): a loop of the same instructions the
// kernels use, many chains of them side by side, so that none waits for its last result.
#include "target.h"

#include <algorithm>
#include <chrono>

#include "divider.h"
#include "raycast.h"

RAYDEMO_TARGET_BEGIN
namespace raydemo::RAYDEMO_TARGET {
#include "target_lanes.h"

namespace {

// More chains than any divider has stages to fill: a square root waits some twenty cycles for its
// result and a new one starts every few.
constexpr int kChains = 12;
constexpr int kRounds = 20000;

double observed; // where the loops' results go, so that they are computed

template <class Step> double ns_per_operation(Step step) {
    double best = 1e9;
    for (int repeat = 0; repeat < 5; ++repeat) {
        LANES values[kChains];
        for (int c = 0; c < kChains; ++c)
            values[c] = broadcast(1.5 + c);
        const auto start = std::chrono::steady_clock::now();
        for (int round = 0; round < kRounds; ++round)
            for (LANES& value : values)
                value = step(value);
        const std::chrono::duration<double, std::nano> took =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / (double(kRounds) * kChains));
        for (const LANES& value : values)
            observed += lane(value, 0);
    }
    return best;
}

} // namespace

// Values that stay far from zero, infinity and one: a square root of 1 or a division by 1 may take
// a shortcut on some processors.
DIVIDER_PACE divider_pace() {
    const LANES divisor = broadcast(1.0000001), scale = broadcast(1.7);
    return {ns_per_operation([&](LANES v) { return v / divisor; }),
            ns_per_operation([&](LANES v) { return square_root(v) * scale; })};
}

} // namespace raydemo::RAYDEMO_TARGET
RAYDEMO_TARGET_END
