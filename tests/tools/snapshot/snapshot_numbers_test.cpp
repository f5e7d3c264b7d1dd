// Every number kelvarin-snapshot accepts draws the picture it stands for;
// one that cannot be drawn is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "tests/support/child_process.h"

namespace {

const std::string kSnapshot = KELVARIN_SNAPSHOT;
// Water, near enough to fill the view, so a turn shows.
const std::string kView = " --molecule 3 --distance 9 --size 200x200";

std::string exact(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// The picture's bytes, or "" when the tool failed.
std::string picture(const child::Scratch& scratch, const std::string& options)
{
    const child::Outcome run =
        child::runScript(kSnapshot + " out.png" + kView + " " + options, scratch.path());
    EXPECT_EQ(run.exitCode, 0) << options << "\n" << run.err;
    const std::string bytes = child::readFile(scratch.path("out.png"));
    std::remove(scratch.path("out.png").c_str());
    return run.exitCode == 0 ? bytes : "";
}

TEST(SnapshotNumbers, TinyNumbersAreAcceptedAndTurnLikeZero)
{
    child::Scratch scratch;
    const std::string unturned = picture(scratch, "--yaw 0 --pitch 0");
    ASSERT_FALSE(unturned.empty());
    for (const char* options : {"--yaw 4.9e-324", "--yaw 1e-310", "--yaw -1e-310",
                                "--pitch 2.2e-308", "--pitch -4.9e-324"})
        EXPECT_TRUE(picture(scratch, options) == unturned) << options;
}

TEST(SnapshotNumbers, DistancesTooSmallToAimFromDrawWhatDistanceZeroDraws)
{
    child::Scratch scratch;
    const std::string atCentre = picture(scratch, "--distance 0");
    ASSERT_FALSE(atCentre.empty());
    for (const char* distance : {"1e-20", "1e-22", "1e-23", "1e-100", "4.9e-324", "1e-310",
                                 "-1e-300", "-1e-23", "-4.9e-324"})
        EXPECT_TRUE(picture(scratch, std::string("--distance ") + distance) == atCentre)
            << distance;
}

TEST(SnapshotNumbers, HugeAnglesDrawTheTurnTheyStandFor)
{
    child::Scratch scratch;
    EXPECT_FALSE(picture(scratch, "--yaw 40") == picture(scratch, "--yaw 0")) << "the turn shows";
    for (const double angle : {1e39, -1e39, 3.5e38, 1e300, -1.7e308, 1e20, 370.0, -350.0}) {
        // fmod is exact: the remainder is the turn the angle stands for.
        double turn = std::fmod(angle, 360.0);
        if (turn < 0)
            turn += 360.0;
        EXPECT_TRUE(picture(scratch, "--yaw " + exact(angle)) ==
                    picture(scratch, "--yaw " + exact(turn)))
            << "yaw " << exact(angle) << " against " << exact(turn);
        EXPECT_TRUE(picture(scratch, "--pitch " + exact(angle)) ==
                    picture(scratch, "--pitch " + exact(turn)))
            << "pitch " << exact(angle) << " against " << exact(turn);
    }
}

TEST(SnapshotNumbers, NumbersThatCannotBeDrawnAreRefusedWithCodeTwo)
{
    child::Scratch scratch;
    for (const char* options : {"--yaw 1e400", "--yaw -1e400", "--pitch 1e309", "--yaw inf",
                                "--pitch nan", "--distance 1e400", "--yaw 0x1p1024"}) {
        const child::Outcome run =
            child::runScript(kSnapshot + " out.png " + options, scratch.path());
        EXPECT_EQ(run.exitCode, 2) << options;
        EXPECT_EQ(run.err.rfind("kelvarin-snapshot: ", 0), 0u) << run.err;
        EXPECT_TRUE(scratch.entries().empty()) << options;
    }
}

}  // namespace
