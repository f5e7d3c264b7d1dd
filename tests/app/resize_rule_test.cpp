#include <gtest/gtest.h>

#include "app/resize_rule.h"
#include "render/viewport.h"
#include "resources/resource_ids.h"

namespace {

struct Case {
    int w, h;
    int x, y, width, height;
};

TEST(ResizeRule, ClientSizesToViewports)
{
    const Case cases[] = {
        {533, 584, 0, 23, 533, 538},  // the start-up size
        {525, 530, 0, 0, 525, 530},
        {800, 600, 103, 0, 594, 600},
        {600, 600, 3, 0, 594, 600},
        {500, 502, 0, -2, 500, 505},  // odd negative difference halves downward
        {500, 503, 0, -1, 500, 505},
        {320, 1000, 0, 338, 320, 323},
        {0, 0, 0, 0, 0, 0},  // minimized
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const RECT client = {0, 0, c.w, c.h};
        const ViewportRect r = fitViewportToClient(client);
        EXPECT_EQ(r.x, c.x);
        EXPECT_EQ(r.y, c.y);
        EXPECT_EQ(r.width, c.width);
        EXPECT_EQ(r.height, c.height);
    }
}

TEST(ResizeRule, StartUpViewportIsTheFitOfTheStartUpWindowSize)
{
    const RECT client = {0, 0, STARTUP_WINDOW_WIDTH, STARTUP_WINDOW_HEIGHT};
    const ViewportRect r = fitViewportToClient(client);
    EXPECT_EQ(r.x, STARTUP_VIEWPORT_X);
    EXPECT_EQ(r.y, STARTUP_VIEWPORT_Y);
    EXPECT_EQ(r.width, STARTUP_VIEWPORT_WIDTH);
    EXPECT_EQ(r.height, STARTUP_VIEWPORT_HEIGHT);
}

TEST(ResizeRule, UsesTheRectangleSizeNotItsCorner)
{
    const RECT client = {10, 20, 810, 620};
    const ViewportRect r = fitViewportToClient(client);
    EXPECT_EQ(r.x, 103);
    EXPECT_EQ(r.width, 594);
}

TEST(ResizeRule, FitViewportTakesTheFitAndKeepsTheRectangle)
{
    const Viewport saved = viewport;
    const RECT client = {10, 20, 810, 620};
    fitViewport(client);
    EXPECT_EQ(viewport.clientRect.left, 10);
    EXPECT_EQ(viewport.clientRect.top, 20);
    EXPECT_EQ(viewport.clientRect.right, 810);
    EXPECT_EQ(viewport.clientRect.bottom, 620);
    const ViewportRect r = fitViewportToClient(client);
    EXPECT_EQ(viewport.x, r.x);
    EXPECT_EQ(viewport.y, r.y);
    EXPECT_EQ(viewport.width, r.width);
    EXPECT_EQ(viewport.height, r.height);
    viewport = saved;
}

}  // namespace
