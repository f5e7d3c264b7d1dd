// The snapshot tool's command line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tools/snapshot/snapshot_options.h"

namespace {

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

    a = argv({"--molecule", "12", "--yaw", "30.5", "x.png", "--pitch", "-10", "--distance", "-100",
              "--size", "640x480"});
    ASSERT_TRUE(parseSnapshotOptions(int(a.size()), a.data(), &o, &error)) << error;
    EXPECT_EQ(o.outputPath, "x.png");
    EXPECT_EQ(o.molecule, 12);
    EXPECT_EQ(o.yaw, 30.5);
    EXPECT_EQ(o.pitch, -10.0);
    EXPECT_EQ(o.distance, -100.0);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 480);
    EXPECT_FALSE(o.showHelp);

    a = argv({"--molecule=5", "--size=64x32", "--", "-y.png"});
    ASSERT_TRUE(parseSnapshotOptions(int(a.size()), a.data(), &o, &error)) << error;
    EXPECT_EQ(o.outputPath, "-y.png");
    EXPECT_EQ(o.molecule, 5);
    EXPECT_EQ(o.width, 64);
    EXPECT_EQ(o.height, 32);

    // A scale draws at that many dots per inch over 96 and, with no size
    // given, grows the picture with it; a given size stays as given.
    struct ScaleCase {
        std::vector<const char*> arguments;
        double scale;
        int dpi, width, height;
    };
    const ScaleCase scales[] = {
        {argv({"s.png", "--scale", "2"}), 2.0, 192, 1050, 1060},
        {argv({"s.png", "--scale=1.5"}), 1.5, 144, 788, 795},
        {argv({"s.png", "--scale", "1.25", "--size", "700x600"}), 1.25, 120, 700, 600},
        {argv({"--size", "700x600", "s.png", "--scale", "0.5"}), 0.5, 48, 700, 600},
        {argv({"s.png", "--scale", "5"}), 5.0, 480, 2625, 2650},
    };
    for (const ScaleCase& c : scales) {
        ASSERT_TRUE(parseSnapshotOptions(int(c.arguments.size()), c.arguments.data(), &o, &error))
            << error;
        EXPECT_EQ(o.scale, c.scale);
        EXPECT_EQ(snapshotDpi(o), c.dpi) << c.scale;
        EXPECT_EQ(o.width, c.width) << c.scale;
        EXPECT_EQ(o.height, c.height) << c.scale;
    }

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
        argv({"a.png", "--scale", "0.4"}),
        argv({"a.png", "--scale", "5.5"}),
        argv({"a.png", "--scale", "2x"}),
        argv({"a.png", "--scale", "inf"}),
        argv({"-V"}),
        argv({"a.png", "-v"}),
        argv({"-"}),
        argv({"--", "a.png", "--size=2x2"}),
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
        {"--yaw", "4.9e-324", 4.9e-324}, {"--yaw", "1e-310", 1e-310},
        {"--pitch", "-1e-320", -1e-320}, {"--distance", "2.5e-315", 2.5e-315},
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

// One rule for every number: decimal digits, '-' for a negative one, and a
// fraction and an exponent only where the value need not be whole.
TEST(SnapshotOptions, EveryNumberIsWrittenInPlainDecimal)
{
    struct Case {
        const char* option;
        const char* value;
        bool taken;
    };
    const Case cases[] = {
        {"--molecule", "5", true},    {"--molecule", "05", true},     {"--molecule", "-0", true},
        {"--molecule", "+5", false},  {"--molecule", " 5", false},    {"--molecule", "5 ", false},
        {"--molecule", "0x5", false}, {"--molecule", "5.0", false},   {"--molecule", "5e0", false},
        {"--molecule", "-", false},   {"--molecule", "", false},      {"--yaw", "16", true},
        {"--yaw", "-2.5", true},      {"--yaw", ".5", true},          {"--yaw", "5.", true},
        {"--yaw", "1e3", true},       {"--yaw", "1E+3", true},        {"--yaw", "-1e-3", true},
        {"--yaw", "0x10", false},     {"--yaw", "0X1p4", false},      {"--yaw", "+16", false},
        {"--yaw", " 16", false},      {"--yaw", "16 ", false},        {"--yaw", "\t16", false},
        {"--yaw", "1e", false},       {"--yaw", "e3", false},         {"--yaw", ".", false},
        {"--yaw", "-.e1", false},     {"--yaw", "1,5", false},        {"--yaw", "infinity", false},
        {"--yaw", "nan", false},      {"--pitch", "+1e2", false},     {"--pitch", "1e2", true},
        {"--distance", "+50", false}, {"--distance", "-50.25", true}, {"--distance", " -50", false},
        {"--size", "64x64", true},    {"--size", "064x0064", true},   {"--size", "+64x+64", false},
        {"--size", "64x+64", false},  {"--size", " 64x64", false},    {"--size", "64 x64", false},
        {"--size", "64x64 ", false},  {"--size", "0x40x64", false},   {"--size", "64.0x64", false},
        {"--size", "64x6e1", false},
    };
    for (const Case& c : cases) {
        SnapshotOptions o;
        std::string error;
        auto a = argv({"a.png", c.option, c.value});
        EXPECT_EQ(parseSnapshotOptions(int(a.size()), a.data(), &o, &error), c.taken)
            << c.option << " '" << c.value << "': " << error;
        if (!c.taken) {
            EXPECT_NE(error.find(std::string("'") + c.value + "'"), std::string::npos) << error;
        }
    }
}

TEST(SnapshotOptions, AnEmptyOutputNameIsAUsageError)
{
    for (const auto& a : {argv({""}), argv({"--size", "8x8", ""}), argv({"--", ""})}) {
        SnapshotOptions o;
        std::string error;
        EXPECT_FALSE(parseSnapshotOptions(int(a.size()), a.data(), &o, &error));
        EXPECT_EQ(error, "the output file name is empty");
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
        {0.0, 0.0},
        {30.5, 30.5},
        {360.0, 0.0},
        {370.0, 10.0},
        {-10.0, 350.0},
        {-360.0, 0.0},
        {720.25, 0.25},
        {4.9e-324, 4.9e-324},
        {-1e-310, 0.0},
        {1e39, std::fmod(1e39, 360.0)},
        {-1e39, 360.0 - std::fmod(1e39, 360.0)},
        {1.7e308, std::fmod(1.7e308, 360.0)},
    };
    for (const Case& c : cases) {
        const double w = wrapDegrees(c.degrees);
        EXPECT_EQ(w, c.wrapped) << c.degrees;
        EXPECT_GE(w, 0.0) << c.degrees;
        EXPECT_LT(w, 360.0) << c.degrees;
    }
}

}  // namespace
