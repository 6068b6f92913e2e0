// Prints src/definition/glibc_trig_table.inc: glibc's sine and cosine of every argument the picture
// takes, exactly, for builds whose mathematics library rounds differently (trig.h). Run
// it where the library is glibc:
//
//   build/release/make-trig-table > src/definition/glibc_trig_table.inc
//
// The tests check the table against the library, so a table that no longer matches is noticed.
#include <cmath>
#include <cstdio>

#include "trig.h"

int main() {
    std::printf(
        "// Made by make-trig-table (src/generators): {radians, sine, cosine}, glibc's values, exactly.\n"
        "// clang-format off\n");
    for (double radians : raydemo::picture_trig_arguments())
        std::printf("{%a, %a, %a},\n", radians, std::sin(radians), std::cos(radians));
    std::printf("// clang-format on\n");
    return 0;
}
