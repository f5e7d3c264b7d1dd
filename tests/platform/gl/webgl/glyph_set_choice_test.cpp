// Which glyph set the browser's wglUseFontBitmapsA draws a font from, over a
// small table and over the committed one.
#include <gtest/gtest.h>

#include "platform/gl/webgl/glyph_set_choice.h"
#include "platform/gl/webgl/glyph_table.h"
#include "render/display_scale.h"
#include "render/label_font.h"

namespace {

using platform::webgl::chooseGlyphSet;
using platform::webgl::GlyphSetChoice;
using platform::webgl::GlyphTableSet;

const GlyphTableSet kSets[] = {
    {{24, 10, 700, "Arial", "a.ttf"}, nullptr, nullptr},
    {{30, 13, 700, "Arial", "a.ttf"}, nullptr, nullptr},
    {{48, 20, 700, "Arial", "a.ttf"}, nullptr, nullptr},
    {{30, 13, 400, "Arial", "b.ttf"}, nullptr, nullptr},
};

struct Case {
    int height;
    int width;
    int weight;
    bool italic;
    const char* face;
    int index;
    bool exact;
};

TEST(GlyphSetChoice, TheAskedSizeElseTheNearestInHeightOfTheSameFaceAndWeight)
{
    const Case cases[] = {
        {24, 10, 700, false, "Arial", 0, true},         {30, 13, 700, false, "Arial", 1, true},
        {48, 20, 700, false, "Arial", 2, true},         {30, 13, 400, false, "Arial", 3, true},
        {30, 12, 700, false, "Arial", 1, false},  // the width differs
        {36, 15, 700, false, "Arial", 1, false},        {42, 18, 700, false, "Arial", 2, false},
        {96, 40, 700, false, "Arial", 2, false},        {12, 5, 700, false, "Arial", 0, false},
        {24, 10, 400, false, "Arial", 3, false},        {24, 10, 700, true, "Arial", -1, false},
        {24, 10, 700, false, "Courier New", -1, false}, {24, 10, 900, false, "Arial", -1, false},
    };
    for (const Case& c : cases) {
        const GlyphSetChoice choice =
            chooseGlyphSet(kSets, 4, c.height, c.width, c.weight, c.italic, c.face);
        EXPECT_EQ(choice.index, c.index) << c.face << " " << c.height << "x" << c.width;
        EXPECT_EQ(choice.exact, c.exact) << c.face << " " << c.height << "x" << c.width;
    }
}

// The label's font as the program asks for it at device pixel ratios 1 and
// 2 has a set of its own in the page's table; at 1.25, 1.5 and 3 it gets
// the nearest.
TEST(GlyphSetChoice, TheTableHasTheLabelAtRatiosOneAndTwo)
{
    const struct {
        int dpi;
        int setHeight;
        bool exact;
    } cases[] = {
        {96, 24, true}, {192, 48, true}, {120, 24, false}, {144, 24, false}, {288, 48, false}};
    for (const auto& c : cases) {
        const int height = scaledToDpi(kLabelFontHeight, c.dpi);
        const int width = scaledToDpi(kLabelFontWidth, c.dpi);
        const GlyphSetChoice choice =
            chooseGlyphSet(platform::webgl::kGlyphTableSets, platform::webgl::kGlyphTableSetCount,
                           height, width, kLabelFontWeight, false, kLabelFontFace);
        ASSERT_GE(choice.index, 0) << c.dpi;
        EXPECT_EQ(choice.exact, c.exact) << c.dpi << " dpi: " << height << "x" << width;
        const platform::webgl::GlyphTableSet& set = platform::webgl::kGlyphTableSets[choice.index];
        EXPECT_EQ(set.font.height, c.setHeight) << c.dpi;
        // A capital's glyph is about the font's cap height, so a set holds
        // the size it says it does.
        const int capital = set.glyphs['H' - platform::webgl::kGlyphTableFirst].height;
        EXPECT_GT(capital, set.font.height / 2) << c.dpi;
        EXPECT_LT(capital, set.font.height) << c.dpi;
    }
}

}  // namespace
