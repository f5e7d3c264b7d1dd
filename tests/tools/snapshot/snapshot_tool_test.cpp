#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/pixel_probe.h"

namespace {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // rows top first
    // Pixel in window coordinates (origin lower left), as the frame is drawn.
    Rgb at(int x, int y) const
    {
        const size_t i = (static_cast<size_t>(height - 1 - y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

bool readPng(const std::string& path, Image* image)
{
    png_image png = {};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return false;
    png.format = PNG_FORMAT_RGB;
    image->width = static_cast<int>(png.width);
    image->height = static_cast<int>(png.height);
    image->rgb.resize(PNG_IMAGE_SIZE(png));
    return png_image_finish_read(&png, nullptr, image->rgb.data(), 0, nullptr) != 0;
}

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

TEST(SnapshotTool, DrawsTheDefaultFrameAt525By530)
{
    const std::string out = outputPath("default.png");
    std::remove(out.c_str());
    ASSERT_EQ(runSnapshot(out), 0);
    Image image;
    ASSERT_TRUE(readPng(out, &image));
    EXPECT_EQ(image.width, 525);
    EXPECT_EQ(image.height, 530);
    EXPECT_EQ(image.at(20, 265), kWallX);
    EXPECT_EQ(image.at(505, 265), kWallZ);
    EXPECT_EQ(image.at(262, 520), kFloorAndCeiling);
    // Molecule 0's long name starts at x 72 with its baseline at y 454.
    int black = 0;
    for (int x = 70; x < 100; ++x)
        for (int y = 450; y < 480; ++y)
            black += image.at(x, y) == kBlack;
    EXPECT_GT(black, 20);
}

TEST(SnapshotTool, FitsTheViewportToAWideClientArea)
{
    // 600 x 400: the viewport is 396 x 400 at x 102; outside it stays cleared.
    const std::string out = outputPath("wide.png");
    std::remove(out.c_str());
    ASSERT_EQ(runSnapshot(out + " --molecule 3 --distance 75 --yaw 90 --size 600x400"), 0);
    Image image;
    ASSERT_TRUE(readPng(out, &image));
    EXPECT_EQ(image.width, 600);
    EXPECT_EQ(image.height, 400);
    EXPECT_EQ(image.at(50, 200), kBlack);
    EXPECT_EQ(image.at(110, 200), kWallX);
    EXPECT_EQ(image.at(490, 200), kWallZ);
    EXPECT_EQ(image.at(550, 200), kBlack);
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
