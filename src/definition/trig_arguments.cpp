/*
 * Collects the cycle's angles and the wave's whole-number steps, then sorts them and removes
 * repeats.
 */
#include <algorithm>

#include "animate.h"
#include "colors.h"
#include "trig.h"

namespace raydemo {

std::vector<double> picture_trig_arguments() {
    std::vector<double> arguments;
    for (int frame_angle = 0; frame_angle < kFrameCycle; ++frame_angle) {
        const CYCLE_ANGLES t = cycle_angles(frame_angle);
        arguments.insert(arguments.end(), {t.t1, t.t2, t.t3, t.t4});
    }
    for (int step = 0; step < kWaveSteps; ++step)
        arguments.push_back(step);
    std::sort(arguments.begin(), arguments.end());
    // std::unique drops only adjacent equals, hence the sort first; angles differing in their last
    // bit both stay.
    arguments.erase(std::unique(arguments.begin(), arguments.end()), arguments.end());
    return arguments;
}

} // namespace raydemo
