// The snapshot tool's command line.
#include <gtest/gtest.h>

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

}  // namespace
