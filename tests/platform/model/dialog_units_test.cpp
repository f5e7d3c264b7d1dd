/*
 * Checks the dialog layout arithmetic on fixed numbers: dialog units to pixels, the average
 * character width behind the base units, and the button that Enter stands for. No window or font
 * is needed.
 */
#include <gtest/gtest.h>

#include "platform/model/dialog_units.h"

namespace {

using platform::window::DialogBaseUnits;

TEST(DialogUnits, ConvertWithTheFontsBaseUnitsAndRoundToNearest)
{
    struct Case {
        DialogBaseUnits base;
        int units;
        int x;
        int y;
    };
    // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
    // height: 230 × 6 / 4 = 345, and 230 × 13 / 8 = 373.75 gives 374. The half in 45 × 6 / 4 =
    // 67.5 rounds up to 68.
    const Case cases[] = {
        {{6, 13}, 230, 345, 374}, {{6, 13}, 45, 68, 73},    {{6, 13}, 1, 2, 2},
        {{7, 14}, 7, 12, 12},     {{8, 16}, 186, 372, 372}, {{6, 13}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::window::dialogUnitsToPixelsX(c.units, c.base), c.x) << c.units;
        EXPECT_EQ(platform::window::dialogUnitsToPixelsY(c.units, c.base), c.y) << c.units;
    }
}

TEST(DialogUnits, AverageWidthRoundsTheAlphabetWidthLikeWin32)
{
    // The width of 52 letters is divided by 26 and truncated, then halved with rounding up.
    EXPECT_EQ(platform::window::averageCharacterWidth(312), 6);  // 12 per pair of letters
    EXPECT_EQ(platform::window::averageCharacterWidth(337), 6);  // 12.96 truncates to 12
    EXPECT_EQ(platform::window::averageCharacterWidth(338), 7);  // 13 rounds up
}

TEST(DialogUnits, EnterMeansTheFirstDefaultPushButton)
{
    platform::DialogTemplate t;
    // A template without controls still gives an answer, IDOK.
    EXPECT_EQ(platform::window::defaultButtonId(t), IDOK);
    platform::DialogControl plain;
    plain.classAtom = 0x0080;
    plain.id = 5;
    platform::DialogControl preferred = plain;
    preferred.id = 9;
    preferred.style = WS_CHILD | BS_DEFPUSHBUTTON;
    // The plain button comes first, so returning the first button of any kind would give 5.
    t.controls = {plain, preferred};
    EXPECT_EQ(platform::window::defaultButtonId(t), 9);
}

}  // namespace
