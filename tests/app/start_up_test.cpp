// Start-up when the window gets no usable OpenGL: the real entry function on
// the scripted source, whose message boxes are answered at once and written
// to stderr as "caption: text".
#include <gtest/gtest.h>

#include <memory>

#include "tests/app/app_fixture.h"
#include "tests/support/failing_surface.h"

namespace {

class StartUp : public ScriptedApp {
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ScriptedApp::SetUp();
    }
    void failWith(FailingSurface::Fails fails)
    {
        source->useSurfaces([fails] { return std::make_unique<FailingSurface>(fails); });
    }
};

TEST_F(StartUp, NoContextForTheWindowEndsWithTheMessageAndCodeOne)
{
    failWith(FailingSurface::Fails::creation);
    EXPECT_EXIT(runWinMain(), ::testing::ExitedWithCode(1),
                "Error!: Kelvarin draws with OpenGL 1.1, but no OpenGL rendering context could "
                "be created for its window\\.\n\nInstall or update the graphics card's OpenGL "
                "driver");
}

TEST_F(StartUp, AContextThatCannotBeMadeCurrentEndsWithTheMessageAndCodeOne)
{
    for (FailingSurface::Fails fails :
         {FailingSurface::Fails::makingCurrent, FailingSurface::Fails::gl}) {
        failWith(fails);
        EXPECT_EXIT(runWinMain(), ::testing::ExitedWithCode(1),
                    "Error!: Kelvarin draws with OpenGL 1.1, but the OpenGL rendering context "
                    "made for its window could not be made current\\.")
            << int(fails);
    }
}

}  // namespace
