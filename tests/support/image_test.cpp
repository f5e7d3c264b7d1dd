// The questions the tests ask of a picture, on small pictures drawn here.
#include "tests/support/image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <png.h>

#include "tests/support/child_process.h"

namespace {

using image::Box;
using image::Image;
using image::Rgb;

constexpr Rgb kRed = {200, 0, 0};
constexpr Rgb kGrey = {100, 100, 100};

// A 6 x 4 grey picture with a red 2 x 2 square whose top left is at 3, 1.
Image picture()
{
    Image p;
    p.width = 6;
    p.height = 4;
    p.pixels.assign(24, kGrey);
    for (int y = 1; y < 3; ++y) {
        for (int x = 3; x < 5; ++x)
            p.pixels[size_t(y) * 6 + size_t(x)] = kRed;
    }
    return p;
}

TEST(Image, PixelsAreCountedFromTheTopOrAsGlCountsFromTheBottom)
{
    const Image p = picture();
    EXPECT_EQ(p.at(3, 1), kRed);
    EXPECT_EQ(p.at(3, 0), kGrey);
    EXPECT_EQ(p.atGl(3, 2), kRed);
    EXPECT_EQ(p.atGl(3, 3), kGrey);
    EXPECT_EQ(p.atGl(0, 0), p.at(0, 3));
}

TEST(Image, CountsNearColoursInsideTheBoxAndThePicture)
{
    const struct {
        Box box;
        Rgb colour;
        int tolerance;
        int expected;
        const char* what;
    } cases[] = {
        {{0, 0, 6, 4}, kRed, 0, 4, "the whole square"},
        {{0, 0, 4, 4}, kRed, 0, 2, "its left column"},
        {{0, 2, 6, 3}, kRed, 0, 2, "its lower row"},
        {{-5, -5, 50, 50}, kRed, 0, 4, "a box larger than the picture"},
        {{0, 0, 6, 4}, {195, 5, 0}, 5, 4, "within the tolerance"},
        {{0, 0, 6, 4}, {194, 0, 0}, 5, 0, "just outside the tolerance"},
        {{0, 0, 6, 4}, kGrey, 0, 20, "the rest"},
        {{3, 1, 3, 4}, kRed, 0, 0, "an empty box"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(image::count(picture(), c.box, c.colour, c.tolerance), c.expected) << c.what;
}

TEST(Image, BoundingBoxTakesInEveryColourAsked)
{
    const Image p = picture();
    EXPECT_EQ(image::boundingBox(p, {kRed}, 0), (Box{3, 1, 5, 3}));
    EXPECT_EQ(image::boundingBox(p, {kRed, kGrey}, 0), p.whole());
    EXPECT_TRUE(image::boundingBox(p, {{0, 0, 0}}, 2).empty());
}

TEST(Image, ChangesAreFoundOnlyInTheRegionLookedAt)
{
    const Image before = picture();
    Image after = before;
    after.pixels[0] = kRed;                       // 0, 0
    after.pixels[size_t(3) * 6 + 5] = {0, 0, 0};  // 5, 3
    EXPECT_EQ(image::changedBox(before, after, before.whole()), (Box{0, 0, 6, 4}));
    EXPECT_EQ(image::changedBox(before, after, {0, 1, 6, 4}), (Box{5, 3, 6, 4}));
    EXPECT_TRUE(image::changedBox(before, after, {1, 0, 5, 3}).empty());
    EXPECT_TRUE(image::sameIn(before, after, {1, 0, 5, 3}));
    EXPECT_FALSE(image::sameIn(before, after, before.whole()));
    std::string first;
    EXPECT_EQ(image::differing(before, after, before.whole(), &first), 2);
    EXPECT_EQ(first, "first at 0,0: 100,100,100 against 200,0,0");
    Image smaller = before;
    smaller.width = 5;
    EXPECT_EQ(image::differing(before, smaller, before.whole()), -1);
    EXPECT_FALSE(image::sameIn(before, smaller, {0, 0, 1, 1}));
}

TEST(Image, CropKeepsThePixelsOfTheBox)
{
    const Image part = image::crop(picture(), {2, 1, 5, 3});
    EXPECT_EQ(part.width, 3);
    EXPECT_EQ(part.height, 2);
    EXPECT_EQ(part.at(0, 0), kGrey);
    EXPECT_EQ(part.at(1, 0), kRed);
    EXPECT_EQ(part.at(2, 1), kRed);
    EXPECT_EQ(image::count(part, part.whole(), kRed, 0), 4);
}

TEST(Image, APngReadsBackAsWrittenAndAMissingOneIsRefused)
{
    const child::Scratch scratch;
    const Image p = picture();
    std::vector<unsigned char> rgba;
    for (const Rgb& q : p.pixels) {
        rgba.insert(rgba.end(), {static_cast<unsigned char>(q.r), static_cast<unsigned char>(q.g),
                                 static_cast<unsigned char>(q.b), 255});
    }
    png_image png = {};
    png.version = PNG_IMAGE_VERSION;
    png.width = 6;
    png.height = 4;
    png.format = PNG_FORMAT_RGBA;
    const std::string path = scratch.path("p.png");
    ASSERT_TRUE(png_image_write_to_file(&png, path.c_str(), 0, rgba.data(), 0, nullptr));
    Image read;
    ASSERT_TRUE(image::fromPng(path, &read));
    EXPECT_EQ(read, p);
    EXPECT_FALSE(image::fromPng(scratch.path("missing.png"), &read));
}

}  // namespace
