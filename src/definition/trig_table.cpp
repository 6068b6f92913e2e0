#include <algorithm>
#include <cmath>

#include "trig.h"

namespace raydemo {

const TRIG_VALUES glibc_trig_table[] = {
#include "glibc_trig_table.inc"
};
const int glibc_trig_table_size = sizeof glibc_trig_table / sizeof glibc_trig_table[0];

namespace {

// The table's entry for exactly this argument, or null.
const TRIG_VALUES* glibc_values(double radians) {
    const TRIG_VALUES* end = glibc_trig_table + glibc_trig_table_size;
    const TRIG_VALUES* at = std::lower_bound(
        glibc_trig_table, end, radians,
        [](const TRIG_VALUES& entry, double value) { return entry.radians < value; });
    return at != end && at->radians == radians ? at : nullptr;
}

} // namespace

// An argument outside the table, which the picture never takes, gets the library's value.
double glibc_sin(double radians) {
    const TRIG_VALUES* values = glibc_values(radians);
    return values ? values->sine : std::sin(radians);
}
double glibc_cos(double radians) {
    const TRIG_VALUES* values = glibc_values(radians);
    return values ? values->cosine : std::cos(radians);
}

} // namespace raydemo
