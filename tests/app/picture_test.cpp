// What the window system is told about the picture while the real entry
// function runs: named by the label the frame draws, moving while R turns it.
#include <gtest/gtest.h>

#include <string>

#include "app/app_state.h"
#include "platform/model/picture_description.h"
#include "resources/resource_ids.h"
#include "tests/app/app_fixture.h"

namespace {

using platform::window::PictureDescription;

class Picture : public ScriptedApp {
protected:
    PictureDescription now() const { return platform::window::pictureDescription(mainWindow); }
};

TEST_F(Picture, StartsNamedByTheFirstMoleculeAndStill)
{
    pass();
    pass();
    runWinMain();
    ASSERT_FALSE(source->describedPictures().empty());
    EXPECT_EQ(source->describedPictures().back().second.text,
              "Phosphatidyl Ethanolamine Phospholipid");
    // Start-up's one polling pass is no movement to announce.
    for (const auto& [window, description] : source->describedPictures())
        EXPECT_FALSE(description.moving) << description.text;
}

TEST_F(Picture, TheWaterCommandNamesItWater)
{
    pass();
    source->menuCommand(nullptr, IDM_WATER);
    std::string before;
    std::string named;
    // A step is taken before the paint the one before it asked for.
    pass([&] { before = now().text; });
    pass([&] { named = now().text; });
    runWinMain();
    EXPECT_EQ(before, "Phosphatidyl Ethanolamine Phospholipid");
    EXPECT_EQ(named, "Water");
}

TEST_F(Picture, MovesWhileRTurnsItAndStopsWithIt)
{
    pass();
    source->keyDown(nullptr, 'R');
    source->keyUp(nullptr, 'R');
    // The first passes still carry the key's own messages and the repaint
    // they asked for.
    bool moving = false;
    for (int i = 0; i < 8; ++i)
        pass([&] { moving = now().moving; });
    source->keyDown(nullptr, 'R');
    source->keyUp(nullptr, 'R');
    bool stillMoving = true;
    pass();
    pass();
    pass([&] { stillMoving = now().moving; });
    runWinMain();
    EXPECT_TRUE(moving);
    EXPECT_FALSE(stillMoving);
    EXPECT_EQ(now().text, "Phosphatidyl Ethanolamine Phospholipid");
}

}  // namespace
