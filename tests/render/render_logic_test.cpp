#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "render/camera.h"
#include "render/display_scale.h"
#include "render/element_colours.h"
#include "render/label_placement.h"
#include "render/projection.h"
#include "render/screen_text_format.h"

namespace {

struct LabelCase {
    int length, x, y, width, height;
    int expectedX, expectedY;
};

TEST(LabelPlacement, CentresTenPixelCharactersASeventhBelowTheTop)
{
    const LabelCase cases[] = {
        {38, 0, 23, 533, 538, 76, 485},   // the start-up viewport, the longest name
        {5, 0, 0, 525, 530, 237, 455},    // "Water" in a 525 x 530 client area
        {1, 0, 0, 7, 7, -2, 6},           // 7 - 10 = -3 halves toward minus infinity
        {0, 102, 0, 396, 400, 300, 343},  // the viewport's x counts twice, then halved
        {60, 0, 0, 0, 0, -300, 0},        // an empty viewport
    };
    for (const LabelCase& c : cases) {
        const LabelPosition p = labelPosition(c.length, c.x, c.y, c.width, c.height);
        EXPECT_EQ(p.x, c.expectedX) << c.length << " chars in width " << c.width;
        EXPECT_EQ(p.y, c.expectedY) << c.length << " chars in height " << c.height;
    }
}

TEST(DisplayScale, NinetySixDpiPixelsAtOtherDpisRoundToTheNearestHalvesAway)
{
    struct Case {
        int pixels, dpi, expected;
    };
    const Case cases[] = {
        {533, 96, 533}, {533, 144, 800}, {584, 144, 876}, {533, 192, 1066}, {485, 144, 728},
        {10, 120, 13},  {24, 120, 30},   {24, 144, 36},   {0, 192, 0},      {-3, 144, -5},
        {1, 48, 1},     {485, 72, 364},  {7, 100, 7},     {434, 120, 543},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scaledToDpi(c.pixels, c.dpi), c.expected) << c.pixels << " at " << c.dpi;
}

// The label's characters are 10 pixels at 96 dpi, and as many more as the
// font is larger at other dots per inch.
TEST(LabelPlacement, CentresCharactersOfTheScaledWidth)
{
    displayDpi = 192;
    const LabelPosition p = labelPosition(38, 0, 46, 1066, 1076);
    displayDpi = kBaseDpi;
    EXPECT_EQ(p.x, (1066 - 20 * 38) / 2);
    EXPECT_EQ(p.y, 46 + 1076 - 1076 / 7);
}

TEST(ElementColours, ExactUpperCaseLettersElseYellow)
{
    struct Case {
        char letter;
        int r, g, b;
    };
    const Case cases[] = {
        {'C', 64, 64, 64},   {'H', 223, 223, 223}, {'N', 32, 32, 223},  {'O', 223, 32, 32},
        {'P', 223, 32, 32},  {'X', 223, 223, 32},  {'Y', 223, 223, 32}, {'c', 223, 223, 32},
        {'h', 223, 223, 32}, {'\0', 223, 223, 32}, {'?', 223, 223, 32},
    };
    for (const Case& c : cases) {
        const ElementColour colour = elementColour(c.letter);
        EXPECT_EQ(colour.red, c.r) << "letter " << int(c.letter);
        EXPECT_EQ(colour.green, c.g) << "letter " << int(c.letter);
        EXPECT_EQ(colour.blue, c.b) << "letter " << int(c.letter);
    }
}

TEST(Camera, EyeOnTheDiagonalLookingAtTheCentre)
{
    const CameraPose near = cameraPose(50.0, 1);
    EXPECT_NEAR(near.eyeX, -35.3553, 1e-4);
    EXPECT_NEAR(near.eyeZ, -35.3553, 1e-4);
    EXPECT_NEAR(near.eyeY, 0.0, 1e-12);
    EXPECT_EQ(near.centreX, 0.0);
    EXPECT_EQ(near.centreY, 0.0);
    EXPECT_EQ(near.centreZ, 0.0);

    const CameraPose far = cameraPose(-75.0, -1);
    EXPECT_NEAR(far.eyeX, 53.033, 1e-3);
    EXPECT_NEAR(far.eyeZ, 53.033, 1e-3);
}

TEST(Camera, AtDistanceZeroKeepsLookingTheWayOfItsSide)
{
    for (int side : {1, -1}) {
        const CameraPose before = cameraPose(side * 50.0, side);
        const CameraPose at = cameraPose(0.0, side);
        EXPECT_EQ(at.eyeX, 0.0);
        EXPECT_EQ(at.eyeZ, 0.0);
        const double beforeX = before.centreX - before.eyeX, beforeZ = before.centreZ - before.eyeZ;
        const double atX = at.centreX - at.eyeX, atZ = at.centreZ - at.eyeZ;
        ASSERT_TRUE(std::isfinite(atX) && std::isfinite(atZ));
        // Same direction: parallel and pointing the same way.
        EXPECT_NEAR(beforeX * atZ - beforeZ * atX, 0.0, 1e-9) << "side " << side;
        EXPECT_GT(beforeX * atX + beforeZ * atZ, 0.0) << "side " << side;
        EXPECT_GT(std::hypot(atX, atZ), 0.5);
    }
}

bool samePose(const CameraPose& a, const CameraPose& b)
{
    return a.eyeX == b.eyeX && a.eyeY == b.eyeY && a.eyeZ == b.eyeZ && a.centreX == b.centreX &&
           a.centreY == b.centreY && a.centreZ == b.centreZ;
}

// The look-at matrix is worked out in single precision, where the eye's
// offset from the centre must have a length to give a direction.
TEST(Camera, DistancesTooSmallToAimFromAreDistanceZero)
{
    for (const double tiny : {1e-19, 1e-22, 1e-23, 1e-100, 1e-300, 4.9e-324}) {
        for (const double distance : {tiny, -tiny}) {
            for (const int side : {1, -1}) {
                EXPECT_EQ(cameraSide(distance, side), side) << distance;
                EXPECT_TRUE(samePose(cameraPose(distance, side), cameraPose(0.0, side)))
                    << distance << " from side " << side;
            }
        }
    }
    // Large enough to aim from: the eye is where the distance puts it.
    for (const double distance : {1e-18, -1e-18, 1e-9}) {
        const int side = distance > 0 ? 1 : -1;
        EXPECT_EQ(cameraSide(distance, -side), side) << distance;
        const CameraPose pose = cameraPose(distance, side);
        EXPECT_NEAR(pose.eyeX, -0.70710678 * distance, 1e-8 * std::fabs(distance)) << distance;
        EXPECT_EQ(pose.centreX, 0.0) << distance;
    }
}

TEST(Camera, SideFollowsTheSignAndHoldsAtZero)
{
    EXPECT_EQ(cameraSide(0.01, -1), 1);
    EXPECT_EQ(cameraSide(-0.01, 1), -1);
    EXPECT_EQ(cameraSide(0.0, -1), -1);
    EXPECT_EQ(cameraSide(-0.0, 1), 1);
    EXPECT_EQ(cameraSide(0.0, 1), 1);
}

TEST(Projection, AspectIsTheFloatingQuotientOrOneForAnEmptySide)
{
    EXPECT_DOUBLE_EQ(perspectiveAspect(533, 538), 533.0 / 538.0);
    EXPECT_DOUBLE_EQ(perspectiveAspect(533, 0), 1.0);
    EXPECT_DOUBLE_EQ(perspectiveAspect(0, 538), 1.0);
    EXPECT_DOUBLE_EQ(perspectiveAspect(533, -4), 1.0);
}

int format(char* buffer, size_t size, const char* fmt, ...)
{
    va_list arguments;
    va_start(arguments, fmt);
    const int n = formatScreenText(buffer, size, fmt, arguments);
    va_end(arguments);
    return n;
}

TEST(ScreenTextFormat, CutsLongTextToTheBufferAndTerminates)
{
    struct Guarded {
        char text[kScreenTextBufferSize];
        char guard[16];
    } buffer;
    std::memset(&buffer, '#', sizeof buffer);
    const std::string longText(300, 'a');
    EXPECT_EQ(format(buffer.text, sizeof buffer.text, "%s", longText.c_str()), 255);
    EXPECT_EQ(buffer.text[255], '\0');
    EXPECT_EQ(std::strlen(buffer.text), 255u);
    EXPECT_EQ(std::string(buffer.guard, sizeof buffer.guard), std::string(16, '#'));

    EXPECT_EQ(format(buffer.text, sizeof buffer.text, "Water %d", 5), 7);
    EXPECT_STREQ(buffer.text, "Water 5");
    EXPECT_EQ(format(buffer.text, sizeof buffer.text, "%s", std::string(255, 'b').c_str()), 255);
}

}  // namespace
