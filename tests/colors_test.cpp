#include <gtest/gtest.h>

#include <cstring>

#include "colors.h"
#include "scroller.h"
#include "test_support.h"

namespace raydemo {

namespace {

struct RECOLOUR_CASE {
    RGB shade;
    int x, y, angle;
    RGB expected;
};

} // namespace

TEST(RasterbarColor, RowsAndTheirBoundaries) {
    const RECOLOUR_CASE cases[] = {
        {{0, 0, 0}, 0, 0, 7, {70, 0, 0}},           // background bars
        {{255, 255, 255}, 100, 50, 0, {0, 155, 0}}, // green bands
        {{255, 0, 0}, 319, 0, 0, {245, 245, 0}},    // yellow stripes
        {{255, 0, 0}, 319, 239, 0, {245, 245, 0}},  // ... in every row
        {{0, 0, 255}, 300, 10, 0, {0, 0, -105}},    // negative remainder above the diagonal
        {{38, 38, 38}, 300, 10, 0, {0, -33, 0}},    // dim bands, negative too
        {{0, 0, 38}, 300, 10, 0, {0, 0, -53}},      // dim blue: (14 * -140) % 200 / 3
        {{0, 0, 38}, 0, 100, 0, {0, 0, 0}},         // (1400 % 200) / 3
        {{38, 0, 0}, 13, 0, 0, {43, 43, 0}},        // dim stripes: 130 / 3
        {{5, 5, 5}, 0, 0, 0, {5, 5, 5}},            // no row applies
        {{0, 200, 0}, 0, 0, 0, {0, 200, 0}},        // pure green is left alone
        {{2, 2, 2}, 0, 1, 0, {10, 0, 0}},           // still background (r, g, b <= 2)
        {{3, 0, 100}, 0, 0, 0, {0, 0, 0}},          // r = 3: row 7, not row 1
        {{2, 0, 100}, 0, 0, 0, {0, 0, 55}},         // r = 2, b = 100: row 1
        {{2, 0, 99}, 0, 0, 0, {0, 0, 0}},           // b = 99: row 7
        {{40, 10, 0}, 13, 0, 0, {43, 43, 0}},       // g = 10: row 5
        {{40, 11, 0}, 13, 0, 0, {0, -13, 0}},       // g = 11: row 6, (10 * -4) / 3
        {{100, 2, 0}, 1, 0, 0, {65, 65, 0}},        // g = 2: row 3
        {{100, 100, 0}, 1, 3, 0, {0, 85, 0}},       // g = 100: row 4
        {{0, 0, 0}, 5, 0, 359, {0, 0, 0}},          // 10 * (1 + 359) wraps to 0
        {{0, 0, 0}, 5, 0, 358, {190, 0, 0}},        // the bars move a row a frame
    };
    for (const RECOLOUR_CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << "shade " << c.shade.r << "," << c.shade.g << ","
                                        << c.shade.b << " at " << c.x << "," << c.y);
        expect_rgb(c.expected, rasterbar_color(c.shade, c.x, c.y, c.angle));
    }
}

TEST(ScrollerWave, TruncatesTowardZero) {
    struct CASE {
        int x, y, wave_y;
    };
    const CASE cases[] = {
        {5, 197, -3},                  // k = 0: the top cell row starts at row 197 ...
        {5, 196, -4},                  // ... and nothing above it
        {9, 231, 31},                  // the last cell row ends at 231
        {9, 232, 32},   {10, 193, -3}, // k = 1: 4 sin 1 - 7 = -3.63 truncates up to -3
        {10, 192, -4},                 // -4.63 truncates to -4, outside the text
        {319, 200, -1},                // k = 31: 4 sin 31 = -1.62 truncates to -1
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(c.wave_y, scroller_wave_y(c.x, c.y));
    }
}

TEST(ScrollerInvert, InvertsWhereTheTextIsSet) {
    std::memset(string, 0, sizeof string);
    make_string("["); // row 0, columns 1 to 5 set
    const RGB color = {0, 0, -105};
    // Scroller point (5, -3); blue 360 shows as 104, the inverse of 151.
    expect_rgb(RGB{255, 255, 360}, scroller_invert(color, 5, 197, 0));
    EXPECT_EQ(-105, scroller_invert(color, 5, 196, 0).b); // wave_y -4: outside
    EXPECT_EQ(-105, scroller_invert(color, 1, 197, 0).b); // column 0 is clear
    // The scroll offset moves the text left under the screen.
    EXPECT_EQ(360, scroller_invert(color, 0, 197, 4).b);
    EXPECT_EQ(-105, scroller_invert(color, 5, 197, 28).b);
}

} // namespace raydemo
