// The entry function on screens of more dots per inch: the window it makes
// and the minimum size it asks for are the 96-dpi numbers times the scale,
// and the viewport fits the client area the scaled window has.
#include <gtest/gtest.h>

#include "app/app_state.h"
#include "app/resize_rule.h"
#include "platform/model/window_system.h"
#include "render/display_scale.h"
#include "render/graphics_context.h"
#include "render/viewport.h"
#include "resources/resource_ids.h"
#include "tests/app/app_fixture.h"

namespace {

struct ScaleCase {
    double scale;
    int dpi;
    int outerWidth, outerHeight;
    int minWidth, minHeight;
};

class DisplayScale : public ScriptedApp {};

TEST_F(DisplayScale, WindowAndMinimumSizeAreTheScaledNumbers)
{
    const ScaleCase cases[] = {
        {1.0, 96, 533, 584, 434, 485},
        {1.25, 120, 666, 730, 543, 606},
        {1.5, 144, 800, 876, 651, 728},
        {2.0, 192, 1066, 1168, 868, 970},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.scale);
        resetToStartUp();
        // The entry function runs once per case: the last run's context is gone.
        graphicsContext = GraphicsContext{};
        source = &platform::useScriptedWindowSystem();
        source->useOffscreenSurfaces();
        source->setDisplayScale(c.scale);
        platform::window::WindowFacts facts;
        MINMAXINFO limits = {};
        RECT client = {};
        Viewport fitted = {};
        pass([&] {
            facts = platform::window::windowFacts(mainWindow);
            SendMessageA(mainWindow, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
            GetClientRect(mainWindow, &client);
            fitted = viewport;
        });
        source->menuCommand(nullptr, IDM_EXIT);
        EXPECT_EQ(runWinMain(), 0);
        EXPECT_EQ(displayDpi, c.dpi);
        EXPECT_EQ(facts.outerWidth, c.outerWidth);
        EXPECT_EQ(facts.outerHeight, c.outerHeight);
        EXPECT_EQ(limits.ptMinTrackSize.x, c.minWidth);
        EXPECT_EQ(limits.ptMinTrackSize.y, c.minHeight);
        const ViewportRect expected = fitViewportToClient(client);
        EXPECT_EQ(fitted.width, expected.width);
        EXPECT_EQ(fitted.height, expected.height);
        EXPECT_EQ(fitted.y, expected.y);
    }
}

// What the viewport starts from, before the first size message, and what a
// failed GetClientRect falls back to: the scaled outer size and its fit.
TEST(StartUpClientRect, IsTheOuterSizeAtTheDisplaysDpi)
{
    struct Case {
        int dpi;
        LONG right, bottom;
        int y, width, height;
    };
    const Case cases[] = {
        {96, 533, 584, 23, 533, 538},
        {144, 800, 876, 34, 800, 808},
        {192, 1066, 1168, 46, 1066, 1076},
    };
    for (const Case& c : cases) {
        displayDpi = c.dpi;
        const RECT rect = startUpClientRect();
        const ViewportRect fitted = fitViewportToClient(rect);
        EXPECT_EQ(rect.right, c.right) << c.dpi;
        EXPECT_EQ(rect.bottom, c.bottom) << c.dpi;
        EXPECT_EQ(fitted.x, 0) << c.dpi;
        EXPECT_EQ(fitted.y, c.y) << c.dpi;
        EXPECT_EQ(fitted.width, c.width) << c.dpi;
        EXPECT_EQ(fitted.height, c.height) << c.dpi;
    }
    displayDpi = kBaseDpi;
}

}  // namespace
