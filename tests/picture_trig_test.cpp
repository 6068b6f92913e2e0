// The table of glibc's sines and cosines that builds on other libraries take (trig.h), and the
// values the picture is made with.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "test_support.h"
#include "trig.h"

namespace raydemo {

TEST(GlibcTrigTable, LooksUpItsValues) {
    for (int i = 0; i < glibc_trig_table_size; ++i) {
        const TRIG_VALUES& entry = glibc_trig_table[i];
        EXPECT_TRUE(same_bits(entry.sine, glibc_sin(entry.radians))) << entry.radians;
        EXPECT_TRUE(same_bits(entry.cosine, glibc_cos(entry.radians))) << entry.radians;
    }
    // Between two of its arguments, the library's own.
    const double between = std::nextafter(glibc_trig_table[5].radians, 10.0);
    EXPECT_TRUE(same_bits(std::sin(between), glibc_sin(between)));
    EXPECT_TRUE(same_bits(std::cos(between), glibc_cos(between)));
}

TEST(PictureTrig, TakesGlibcsValues) {
    // Natively the library is glibc; elsewhere the build must take the table (GLIBC_TRIG_TABLE).
    for (int i = 0; i < glibc_trig_table_size; ++i) {
        const TRIG_VALUES& entry = glibc_trig_table[i];
        EXPECT_TRUE(same_bits(entry.sine, picture_sin(entry.radians))) << entry.radians;
        EXPECT_TRUE(same_bits(entry.cosine, picture_cos(entry.radians))) << entry.radians;
    }
}

} // namespace raydemo
