#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scroller.h"

namespace {

void lay_out(const char* text) {
    std::memset(string, 0, sizeof string);
    make_string(text);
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
    // Spot checks against the drawings: "a" row 1 is ..##..., "q" row 6 is .###.#.
    EXPECT_EQ(2, set_cells(0, 1, 1, 2, 3));
    EXPECT_EQ(0, set_cells(0, 1, 1, 0, 1));
    EXPECT_EQ(4, set_cells(16, 6, 6, 0, 6));
    EXPECT_EQ(0, set_cells(16, 6, 6, 4, 4));
}

TEST(Font, CharacterMapping) {
    struct Case {
        int byte;
        int glyph;
    };
    const Case cases[] = {
        {'a', 0},        {'q', 16},        {'z', 25},        {',', 26},        {'.', 27},
        {'#', 28},       {'[', 29},        {']', 30},        {'\'', 31},       {'-', 32},
        {'~', 33},       {'A', kNoGlyph},  {'Z', kNoGlyph},  {'`', kNoGlyph},  {'{', kNoGlyph},
        {' ', kNoGlyph}, {'0', kNoGlyph},  {'9', kNoGlyph},  {'!', kNoGlyph},  {'?', kNoGlyph},
        {0, kNoGlyph},   {0x80, kNoGlyph}, {0xE1, kNoGlyph}, {0xFF, kNoGlyph},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byte);
        EXPECT_EQ(c.glyph, glyph_index(static_cast<unsigned char>(c.byte)));
    }
}

TEST(IsInString, HitTests) {
    struct Case {
        const char* text;
        int x, y;
        bool set;
    };
    const Case cases[] = {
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
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" " << c.x << "," << c.y);
        lay_out(c.text);
        EXPECT_EQ(c.set, is_in_string(c.x, c.y));
    }
}

TEST(IsInString, BlankSlotsAndRowsBeyondTheGlyphs) {
    lay_out("a b");
    for (int x = 28; x < 56; ++x)
        for (int y = -8; y < 40; ++y)
            ASSERT_FALSE(is_in_string(x, y)) << x << "," << y;
    lay_out("[");
    for (int x = 0; x < 28; ++x) {
        for (int y = 28; y < 32; ++y)
            EXPECT_FALSE(is_in_string(x, y)); // row 7 is clear
    }
}

TEST(MakeString, EmptyTextWritesNothing) {
    lay_out("");
    for (int cell = 0; cell < kStringCells; ++cell)
        ASSERT_EQ(0, string[cell]);
}

TEST(MakeString, OverwritesEarlierSlotsAndKeepsLaterOnes) {
    lay_out("##");
    make_string("A"); // a blank slot over the first number sign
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

TEST(ScrollerText, FixedProperties) {
    const std::string text = scroller_text;
    EXPECT_EQ(984u, text.size());
    EXPECT_EQ(std::string(13, ' '), text.substr(0, 13));
    EXPECT_NE(' ', text[13]);
    EXPECT_NE(' ', text.back());
    int number_signs = 0;
    for (char c : text) {
        EXPECT_TRUE(c == ' ' || glyph_index(static_cast<unsigned char>(c)) != kNoGlyph) << c;
        number_signs += c == '#';
    }
    EXPECT_EQ(1, number_signs);

    // Segments are joined by "   ~~~   "; only the first separator has two spaces before.
    size_t first = text.find("~~~");
    ASSERT_NE(std::string::npos, first);
    EXPECT_EQ("  ~~~   ", text.substr(first - 2, 8));
    EXPECT_NE(' ', text[first - 3]);
    int separators = 1, tildes = 3;
    for (size_t at = text.find("~~~", first + 3); at != std::string::npos;
         at = text.find("~~~", at + 3)) {
        EXPECT_EQ("   ~~~   ", text.substr(at - 3, 9)) << at;
        EXPECT_NE(' ', text[at - 4]);
        EXPECT_NE(' ', text[at + 6]);
        ++separators;
        tildes += 3;
    }
    int all_tildes = 0;
    for (char c : text)
        all_tildes += c == '~';
    EXPECT_EQ(13, separators);
    EXPECT_EQ(0, (all_tildes - tildes) % 2); // emphasis marks come in pairs
}

TEST(ScrollerText, SlotsBeyondTheTextAreBlank) {
    lay_out(scroller_text);
    for (int x = 27552; x < 28672; ++x)
        for (int y = -3; y < 32; ++y)
            ASSERT_FALSE(is_in_string(x, y)) << x << "," << y;
    // At the largest offset only column 6 of the last character is in view: clear in "h".
    for (int x = 27548; x < 27552; ++x)
        for (int y = -3; y < 32; ++y)
            EXPECT_FALSE(is_in_string(x, y));
}
