#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/image.h"
#include "tests/support/room_colours.h"

namespace {

using colours::kBackground;
using colours::kFloorAndCeiling;
using colours::kLabel;
using colours::kXWalls;
using colours::kZWalls;
using image::Image;

// In a folder of this test process's own: runs of other builds on the same
// machine use the same names.
std::string outputPath(const char* name)
{
    static const child::Scratch scratch;
    return scratch.path(name);
}

int runSnapshot(const std::string& arguments)
{
    const child::Outcome outcome = child::runScript(
        std::string(KELVARIN_SNAPSHOT) + " " + arguments + " 2>" + outputPath("stderr.txt"), "");
    return outcome.ended && outcome.signal == 0 ? outcome.exitCode : -1;
}

bool exists(const std::string& path)
{
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return true;
    }
    return false;
}

// The picture the tool draws into `name` with `options`; empty when it drew none.
Image drawn(const char* name, const std::string& options)
{
    const std::string out = outputPath(name);
    std::remove(out.c_str());
    Image frame;
    EXPECT_EQ(runSnapshot(out + options), 0) << options;
    EXPECT_TRUE(image::fromPng(out, &frame)) << options;
    return frame;
}

// Pixels as the frame is drawn: origin lower left.
struct Pixel {
    int x, y;
    image::Rgb colour;
};

void expectPixels(const Image& frame, std::initializer_list<Pixel> pixels)
{
    for (const Pixel& p : pixels)
        EXPECT_EQ(frame.atGl(p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
}

TEST(SnapshotTool, DrawsTheDefaultFrameAt525By530)
{
    const Image frame = drawn("default.png", "");
    ASSERT_EQ(frame.width, 525);
    ASSERT_EQ(frame.height, 530);
    expectPixels(frame, {{20, 265, kXWalls}, {505, 265, kZWalls}, {262, 520, kFloorAndCeiling}});
    // Molecule 0's long name starts at x 72 with its baseline at y 454 (GL):
    // rows 50 to 79 from the top.
    EXPECT_GT(image::count(frame, {70, 530 - 480, 100, 530 - 450}, kLabel, 0), 20);
}

TEST(SnapshotTool, FitsTheViewportToAWideClientArea)
{
    // 600 x 400: the viewport is 396 x 400 at x 102; outside it stays cleared.
    const Image frame = drawn("wide.png", " --molecule 3 --distance 75 --yaw 90 --size 600x400");
    ASSERT_EQ(frame.width, 600);
    ASSERT_EQ(frame.height, 400);
    expectPixels(frame, {{50, 200, kBackground},
                         {110, 200, kXWalls},
                         {490, 200, kZWalls},
                         {550, 200, kBackground}});
}

// At scale 2 the default picture is the default one's twice as large: the
// room in the same places of a frame twice as wide and high, and the label's
// glyphs about four times the pixels.
TEST(SnapshotTool, AtScaleTwoDrawsTheDefaultFrameTwiceAsLarge)
{
    const Image single = drawn("single.png", "");
    const Image twice = drawn("twice.png", " --scale 2");
    ASSERT_EQ(twice.width, 1050);
    ASSERT_EQ(twice.height, 1060);
    expectPixels(twice, {{40, 530, kXWalls}, {1010, 530, kZWalls}, {524, 1040, kFloorAndCeiling}});
    const long label = image::count(single, {0, 0, single.width, single.height / 4}, kLabel, 0);
    const long large = image::count(twice, {0, 0, twice.width, twice.height / 4}, kLabel, 0);
    ASSERT_GT(label, 500);
    EXPECT_NEAR(double(large) / label, 4.0, 0.5);
}

TEST(SnapshotTool, BadArgumentsExitWithTwoAndWriteNothing)
{
    const std::string out = outputPath("bad.png");
    for (const char* arguments :
         {"", "--molecule 14", "--distance far", "--size 10", "--what 1", "--yaw", "--size 0x0"}) {
        std::remove(out.c_str());
        const bool noOutput = std::string(arguments).empty();
        EXPECT_EQ(runSnapshot(noOutput ? "" : out + " " + arguments), 2) << arguments;
        EXPECT_FALSE(exists(out)) << arguments;
        FILE* err = std::fopen(outputPath("stderr.txt").c_str(), "rb");
        ASSERT_NE(err, nullptr);
        char line[256] = {};
        EXPECT_NE(std::fgets(line, sizeof line, err), nullptr) << arguments;
        EXPECT_EQ(std::string(line).rfind("kelvarin-snapshot: ", 0), 0u) << line;
        std::fclose(err);
    }
}

}  // namespace
