// The table of glibc's sines and cosines (trig.h) against this machine's glibc.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "test_support.h"
#include "trig.h"

namespace raydemo {

TEST(GlibcTrigTable, HoldsEveryArgumentOfThePictureWithGlibcsValues) {
    // Should glibc round differently one day, remake the table
    // (src/generators/make_trig_table.cpp).
    const std::vector<double> arguments = picture_trig_arguments();
    ASSERT_EQ(int(arguments.size()), glibc_trig_table_size);
    for (int i = 0; i < glibc_trig_table_size; ++i) {
        const TRIG_VALUES& entry = glibc_trig_table[i];
        ASSERT_TRUE(same_bits(arguments[i], entry.radians)) << i;
        EXPECT_TRUE(same_bits(std::sin(entry.radians), entry.sine)) << entry.radians;
        EXPECT_TRUE(same_bits(std::cos(entry.radians), entry.cosine)) << entry.radians;
    }
}

} // namespace raydemo
