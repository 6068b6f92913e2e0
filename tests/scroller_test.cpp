#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scroller.h"

namespace raydemo {

namespace {

void lay_out(const char* text) {
    std::memset(string, 0, sizeof string);
    make_string(text);
}

// Expects every point with x from x_from to x_to and y from y_from to y_to, all included, to be
// clear.
void expect_blank(int x_from, int x_to, int y_from, int y_to) {
    for (int x = x_from; x <= x_to; ++x)
        for (int y = y_from; y <= y_to; ++y)
            ASSERT_FALSE(is_in_string(x, y)) << x << "," << y;
}

int set_cells(int glyph, int row_from, int row_to, int column_from, int column_to) {
    int count = 0;
    for (int row = row_from; row <= row_to; ++row)
        for (int column = column_from; column <= column_to; ++column)
            count += glyphs[glyph * kGlyphCells + row * kGlyphColumns + column];
    return count;
}

} // namespace

TEST(Font, CellsAndShape) {
    int total = 0;
    for (int glyph = 0; glyph < kGlyphCount; ++glyph) {
        SCOPED_TRACE(glyph);
        total += set_cells(glyph, 0, 7, 0, 6);
        for (int cell = 0; cell < kGlyphCells; ++cell)
            EXPECT_LE(glyphs[glyph * kGlyphCells + cell], 1);
        // Only the comma reaches row 7, only the number sign column 6, letters neither row 0.
        EXPECT_EQ(glyph == 26 ? 1 : 0, set_cells(glyph, 7, 7, 0, 6));
        EXPECT_EQ(glyph == 28 ? 2 : 0, set_cells(glyph, 0, 7, 6, 6));
        if (glyph < 26) {
            EXPECT_EQ(0, set_cells(glyph, 0, 0, 0, 6));
        }
    }
    EXPECT_EQ(474, total);
}

TEST(Font, CharacterMapping) {
    struct CASE {
        int byte;
        int glyph;
    };
    const CASE cases[] = {
        {'a', 0},        {'q', 16},        {'z', 25},        {',', 26},        {'.', 27},
        {'#', 28},       {'[', 29},        {']', 30},        {'\'', 31},       {'-', 32},
        {'~', 33},       {'A', kNoGlyph},  {'Z', kNoGlyph},  {'`', kNoGlyph},  {'{', kNoGlyph},
        {' ', kNoGlyph}, {'0', kNoGlyph},  {'9', kNoGlyph},  {'!', kNoGlyph},  {'?', kNoGlyph},
        {0, kNoGlyph},   {0x80, kNoGlyph}, {0xE1, kNoGlyph}, {0xFF, kNoGlyph},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.byte);
        EXPECT_EQ(c.glyph, glyph_index(static_cast<unsigned char>(c.byte)));
    }
}

TEST(IsInString, HitTests) {
    struct CASE {
        const char* text;
        int x, y;
        bool set;
    };
    const CASE cases[] = {
        {"a", 8, 4, true},    // row 1, column 2
        {"a", 0, 4, false},   // row 1, column 0
        {"a", 0, 12, true},   // row 3, column 0
        {"a", 24, 12, false}, // row 3, column 6
        {"a b", 56, 4, true}, // slot 2, row 1, column 0 of "b"
        {"A", 8, 4, false},   // upper case has no glyph
        {"[", 4, -3, true},   // row 0 covers y from -3 to 3
        {"[", 4, -1, true},       {"[", 4, 0, true},           {"[", 4, -4, false},
        {"[", 4, 32, false},      {"[", 3, 0, false}, // x = 3 is column 0, x = 4 column 1
        {"l", -1, 4, true}, // x from -3 to -1 still reads slot 0, column 0
        {"l", -4, 4, false},      {"[#", 27, 8, false}, // x = 27: column 6 of slot 0
        {"[#", 28, 8, true}, // x = 28: column 0 of slot 1, the number sign's full row
        {"[", 28671, 0, false},   {"[", 28672, 0, false}, // past the strip
        {"[", 1 << 30, 0, false}, {"[", -(1 << 30), 0, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" " << c.x << "," << c.y);
        lay_out(c.text);
        EXPECT_EQ(c.set, is_in_string(c.x, c.y));
    }
}

TEST(IsInString, BlankSlotsAndRowsBeyondTheGlyphs) {
    lay_out("a b");
    expect_blank(28, 55, -8, 39);
    lay_out("[");
    expect_blank(0, 27, 28, 31); // row 7 is clear
}

TEST(MakeString, WritesTheTextsSlotsOnly) {
    lay_out("##");
    make_string(""); // nothing: not even a blank slot for the end of the text
    EXPECT_TRUE(is_in_string(0, 8));
    EXPECT_TRUE(is_in_string(28, 8));
    make_string("A"); // a blank slot over the first number sign, the second kept
    EXPECT_FALSE(is_in_string(0, 8));
    EXPECT_TRUE(is_in_string(28, 8));
}

TEST(MakeString, TextLongerThanTheBufferIsCut) {
    std::string text(2000, 'l'); // "l" sets column 0 of row 1
    lay_out(text.c_str());
    EXPECT_TRUE(is_in_string(0, 4));
    EXPECT_TRUE(is_in_string(1023 * 28, 4));
    EXPECT_FALSE(is_in_string(1024 * 28, 4));
}

TEST(ScrollerText, EveryCharacterShowsAndNothingBeyondIt) {
    // A character without a glyph shows as a gap: only spaces may be blank.
    for (const char* c = scroller_text; *c; ++c) {
        EXPECT_TRUE(*c == ' ' || glyph_index(static_cast<unsigned char>(*c)) != kNoGlyph)
            << "\"" << *c << "\" at " << c - scroller_text;
    }
    lay_out(scroller_text);
    // The first screenful, at scroll offset 0, and the slots after the text are blank; at the
    // largest offset only column 6 of the last character is in view, clear in every glyph but
    // the number sign's.
    expect_blank(-3, 319, -3, 31);
    expect_blank(27548, 28671, -3, 31);
}

} // namespace raydemo
