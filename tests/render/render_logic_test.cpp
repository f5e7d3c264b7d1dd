#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "render/camera.h"
#include "render/element_colours.h"
#include "render/label_placement.h"
#include "render/projection.h"
#include "render/screen_text_format.h"
#include "tools/snapshot/snapshot_options.h"

namespace {

struct LabelCase {
    int length, x, y, width, height;
    int expectedX, expectedY;
};

TEST(LabelPlacement, CentresTenPixelCharactersASeventhBelowTheTop)
{
    const LabelCase cases[] = {
        {38, 0, 23, 533, 538, 76, 485},  // the start-up viewport, the longest name
        {5, 0, 0, 525, 530, 237, 455},   // "Water" in a 525 x 530 client area
        {1, 0, 0, 7, 7, -2, 6},          // 7 - 10 = -3 halves toward minus infinity
        {0, 102, 0, 396, 400, 300, 343},  // the viewport's x counts twice, then halved
        {60, 0, 0, 0, 0, -300, 0},        // an empty viewport
    };
    for (const LabelCase& c : cases) {
        const LabelPosition p = labelPosition(c.length, c.x, c.y, c.width, c.height);
        EXPECT_EQ(p.x, c.expectedX) << c.length << " chars in width " << c.width;
        EXPECT_EQ(p.y, c.expectedY) << c.length << " chars in height " << c.height;
    }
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

std::vector<const char*> argv(std::initializer_list<const char*> arguments)
{
    std::vector<const char*> v = {"kelvarin-snapshot"};
    v.insert(v.end(), arguments);
    return v;
}

TEST(SnapshotOptions, DefaultsAndEveryOption)
{
    SnapshotOptions o;
    std::string error;
    auto a = argv({"out.png"});
    ASSERT_TRUE(parseSnapshotOptions(int(a.size()), a.data(), &o, &error)) << error;
    EXPECT_EQ(o.outputPath, "out.png");
    EXPECT_EQ(o.molecule, 0);
    EXPECT_EQ(o.yaw, 0.0);
    EXPECT_EQ(o.pitch, 0.0);
    EXPECT_EQ(o.distance, 50.0);
    EXPECT_EQ(o.width, 525);
    EXPECT_EQ(o.height, 530);

    a = argv({"--molecule", "12", "--yaw", "30.5", "x.png", "--pitch", "-10", "--distance",
              "-100", "--size", "640x480"});
    ASSERT_TRUE(parseSnapshotOptions(int(a.size()), a.data(), &o, &error)) << error;
    EXPECT_EQ(o.outputPath, "x.png");
    EXPECT_EQ(o.molecule, 12);
    EXPECT_EQ(o.yaw, 30.5);
    EXPECT_EQ(o.pitch, -10.0);
    EXPECT_EQ(o.distance, -100.0);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 480);
    EXPECT_FALSE(o.showHelp);

    a = argv({"--size", "10x10", "--help"});
    ASSERT_TRUE(parseSnapshotOptions(int(a.size()), a.data(), &o, &error)) << error;
    EXPECT_TRUE(o.showHelp);
}

TEST(SnapshotOptions, RejectsBadCommandLines)
{
    const std::vector<std::vector<const char*>> bad = {
        argv({}),
        argv({"a.png", "b.png"}),
        argv({"a.png", "--molecule"}),
        argv({"a.png", "--molecule", "14"}),
        argv({"a.png", "--molecule", "-1"}),
        argv({"a.png", "--molecule", "2x"}),
        argv({"a.png", "--yaw", "north"}),
        argv({"a.png", "--pitch", "nan"}),
        argv({"a.png", "--distance", "100.5"}),
        argv({"a.png", "--size", "525"}),
        argv({"a.png", "--size", "0x530"}),
        argv({"a.png", "--size", "525x-3"}),
        argv({"a.png", "--size", "9000x10"}),
        argv({"a.png", "--zoom", "2"}),
    };
    for (const auto& a : bad) {
        SnapshotOptions o;
        std::string error;
        EXPECT_FALSE(parseSnapshotOptions(int(a.size()), a.data(), &o, &error))
            << "accepted argument list of " << a.size() << " words ending " << a.back();
        EXPECT_FALSE(error.empty());
    }
}

TEST(SnapshotOptions, TinyNumbersAreNumbersAndOverflowIsNot)
{
    struct Case {
        const char* option;
        const char* value;
        double parsed;
    };
    const Case tiny[] = {
        {"--yaw", "4.9e-324", 4.9e-324},
        {"--yaw", "1e-310", 1e-310},
        {"--pitch", "-1e-320", -1e-320},
        {"--distance", "2.5e-315", 2.5e-315},
        {"--yaw", "1e-400", 0.0},
    };
    for (const Case& c : tiny) {
        SnapshotOptions o;
        std::string error;
        auto a = argv({"a.png", c.option, c.value});
        ASSERT_TRUE(parseSnapshotOptions(int(a.size()), a.data(), &o, &error)) << c.value << error;
        const double got = std::string(c.option) == "--yaw"     ? o.yaw
                           : std::string(c.option) == "--pitch" ? o.pitch
                                                                : o.distance;
        EXPECT_EQ(got, c.parsed) << c.value;
    }
    for (const char* huge : {"1e309", "-1e400", "0x1p1024", "inf", "-nan"}) {
        SnapshotOptions o;
        std::string error;
        auto a = argv({"a.png", "--yaw", huge});
        EXPECT_FALSE(parseSnapshotOptions(int(a.size()), a.data(), &o, &error)) << huge;
        EXPECT_NE(error.find(huge), std::string::npos) << error;
    }
}

TEST(SnapshotOptions, VersionAsksForNoPicture)
{
    SnapshotOptions o;
    std::string error;
    auto a = argv({"--version"});
    ASSERT_TRUE(parseSnapshotOptions(int(a.size()), a.data(), &o, &error)) << error;
    EXPECT_TRUE(o.showVersion);
    EXPECT_FALSE(o.showHelp);
}

TEST(SnapshotOptions, AnglesWrapIntoZeroTo360AsTheSameTurn)
{
    struct Case {
        double degrees;
        double wrapped;
    };
    const Case cases[] = {
        {0.0, 0.0},           {30.5, 30.5},       {360.0, 0.0},  {370.0, 10.0},
        {-10.0, 350.0},       {-360.0, 0.0},      {720.25, 0.25}, {4.9e-324, 4.9e-324},
        {-1e-310, 0.0},       {1e39, std::fmod(1e39, 360.0)},
        {-1e39, 360.0 - std::fmod(1e39, 360.0)},  {1.7e308, std::fmod(1.7e308, 360.0)},
    };
    for (const Case& c : cases) {
        const double w = wrapDegrees(c.degrees);
        EXPECT_EQ(w, c.wrapped) << c.degrees;
        EXPECT_GE(w, 0.0) << c.degrees;
        EXPECT_LT(w, 360.0) << c.degrees;
    }
}

}  // namespace
