/*
 * Supplies the sines and cosines for a fixed set of arguments: four angles for each frame of the
 * cycle, and each wave step as a number. With GLIBC_TRIG_TABLE defined they are looked up in the
 * included table by exact argument; otherwise they come from the standard library.
 */
#include "picture_trig.h"

#include <algorithm>
#include <cmath>

#include "animate.h"
#include "colors.h"

const TRIG_VALUES glibc_trig_table[] = {
#include "glibc_trig_table.inc"
};
const int glibc_trig_table_size = sizeof glibc_trig_table / sizeof glibc_trig_table[0];

std::vector<double> picture_trig_arguments() {
    std::vector<double> arguments;
    for (int frame_angle = 0; frame_angle < kFrameCycle; ++frame_angle) {
        const CYCLE_ANGLES t = cycle_angles(frame_angle);
        arguments.insert(arguments.end(), {t.t1, t.t2, t.t3, t.t4});
    }
    for (int step = 0; step < kWaveSteps; ++step)
        arguments.push_back(step);
    std::sort(arguments.begin(), arguments.end());
    // std::unique drops only neighbouring repeats, so the sort has to come first.
    arguments.erase(std::unique(arguments.begin(), arguments.end()), arguments.end());
    return arguments;
}

#if defined(GLIBC_TRIG_TABLE)

namespace {

// The table's entry for exactly this argument, or null.
const TRIG_VALUES* glibc_values(double radians) {
    const TRIG_VALUES* end = glibc_trig_table + glibc_trig_table_size;
    // The binary search relies on the table being in ascending order of radians.
    const TRIG_VALUES* at = std::lower_bound(
        glibc_trig_table, end, radians,
        [](const TRIG_VALUES& entry, double value) { return entry.radians < value; });
    // The search stops at the first entry not below radians, which may be a larger one or the end.
    // The match is exact, so an argument that differs in its last bit gets null.
    return at != end && at->radians == radians ? at : nullptr;
}

} // namespace

// An argument outside the table, which the picture never takes, gets the library's value.
double picture_sin(double radians) {
    const TRIG_VALUES* values = glibc_values(radians);
    return values ? values->sine : std::sin(radians);
}
double picture_cos(double radians) {
    const TRIG_VALUES* values = glibc_values(radians);
    return values ? values->cosine : std::cos(radians);
}

#else

double picture_sin(double radians) { return std::sin(radians); }
double picture_cos(double radians) { return std::cos(radians); }

#endif
