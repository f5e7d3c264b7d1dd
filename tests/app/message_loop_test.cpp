// The entry function and its two-mode loop, pass by pass, on the scripted
// source: each pass() step is taken by one fetch, so while the loop polls
// every step is one pass, and while it waits the steps draw nothing.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iterator>
#include <vector>

#include "app/app_state.h"
#include "platform/gl/gl_device_context.h"
#include "platform/gl/gl_surface.h"
#include "platform/model/message_queue.h"
#include "render/graphics_context.h"
#include "render/viewport.h"
#include "resources/resource_ids.h"
#include "tests/app/app_fixture.h"
#include "tests/app/gl_call_log.h"
#include "view/frame_timer.h"
#include "view/input_state.h"
#include "view/view_state.h"

namespace {

struct Sample {
    long frames;
    double yaw;
};

class MessageLoop : public ScriptedApp {
protected:
    // A pass that notes the frames drawn and the yaw so far.
    void sample(DWORD milliseconds = 16)
    {
        pass([this] { samples.push_back({frames(), viewState.yaw}); }, milliseconds);
    }
    long framesBetween(size_t a, size_t b) const { return samples[b].frames - samples[a].frames; }

    std::vector<Sample> samples;
};

TEST_F(MessageLoop, FirstFrameThenOnePollingPassThenWaiting)
{
    const long before = frames();
    sample();  // the one polling pass right after the first frame
    sample();  // from here on the loop waits
    sample();
    EXPECT_EQ(runWinMain(), Source::kRanDryExitCode);

    // The paint during creation came before any context and drew nothing.
    EXPECT_EQ(samples[0].frames - before, 1);
    EXPECT_EQ(framesBetween(0, 1), 1);
    EXPECT_EQ(framesBetween(1, 2), 0);
    EXPECT_EQ(frames(), samples[2].frames);
}

TEST_F(MessageLoop, ContextTakesTheSizeComputedDuringCreation)
{
    GLint glViewport[4] = {};
    GLfloat projection[16] = {};
    pass([&] {
        glGetIntegerv(GL_VIEWPORT, glViewport);
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
    });
    runWinMain();

    ASSERT_NE(viewport.clientRect.bottom,
              STARTUP_WINDOW_HEIGHT);  // the scripted frame makes the client area smaller
    EXPECT_EQ(glViewport[0], 0);
    EXPECT_EQ(glViewport[1], 0);
    EXPECT_EQ(glViewport[2], viewport.width);
    EXPECT_EQ(glViewport[3], viewport.height);
    const double aspect = projection[5] / projection[0];
    EXPECT_NEAR(aspect, double(viewport.width) / viewport.height, 1e-6);
    EXPECT_GT(std::abs(aspect - double(STARTUP_VIEWPORT_WIDTH) / STARTUP_VIEWPORT_HEIGHT), 1e-5);
}

TEST_F(MessageLoop, HeldArrowKeyPollsUntilItsRelease)
{
    sample();  // 0: the polling pass after the first frame
    sample();  // 1: waiting from here on
    sample();  // 2
    source->keyDown(nullptr, VK_LEFT);
    source->idle();  // taken by the fetch that then returns the key-down
    for (int i = 3; i <= 6; ++i)
        sample();  // polling: one pass each
    source->keyUp(nullptr, VK_LEFT);
    for (int i = 7; i <= 9; ++i)
        sample();  // waiting again
    EXPECT_EQ(runWinMain(), Source::kRanDryExitCode);

    EXPECT_EQ(framesBetween(1, 2), 0);
    for (size_t i : {5, 6}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(framesBetween(i - 1, i), 1);
        EXPECT_GT(samples[i].yaw, samples[i - 1].yaw);
    }
    EXPECT_EQ(framesBetween(8, 9), 0);
    EXPECT_EQ(samples[9].yaw, samples[7].yaw);
}

TEST_F(MessageLoop, ArrowReleasedAfterABurstOfRepeatsStopsAtTheNextPass)
{
    frameTimer.settled = 1;
    sample();  // 0
    source->keyDown(nullptr, VK_LEFT);
    source->idle();
    sample();  // 1: polling, the key held
    sample();  // 2
    // While the program drew, the key repeated forty times and was let go.
    source->repeatBurst(nullptr, VK_LEFT, 40, true);
    sample();  // 3: took the burst; this pass dispatched the merged key-down
    sample();  // 4: dispatched the key-up
    sample();  // 5: waiting
    sample();  // 6
    EXPECT_EQ(runWinMain(), Source::kRanDryExitCode);

    EXPECT_GT(samples[3].yaw, samples[2].yaw);
    EXPECT_EQ(samples[4].yaw, samples[3].yaw);
    EXPECT_EQ(samples[6].yaw, samples[4].yaw);
    EXPECT_EQ(framesBetween(5, 6), 0);
}

// Sample passes until the loop spins with R switched on; the first few
// passes still carry the key's own messages and the repaint they asked for.
constexpr size_t kSettledPass = 5;

TEST_F(MessageLoop, ContinuousTurningIsOneYawStepAndOneFramePerPass)
{
    frameTimer.settled = 1;  // every step moves by its cap at once
    sample();
    source->keyDown(nullptr, 'R');
    source->keyUp(nullptr, 'R');
    for (int i = 0; i < 8; ++i)
        sample();
    source->menuCommand(nullptr, IDM_EXIT);
    EXPECT_EQ(runWinMain(), 0);

    EXPECT_EQ(inputState.autoRotate, 1);
    for (size_t i = kSettledPass; i < samples.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(framesBetween(i - 1, i), 1);
        EXPECT_DOUBLE_EQ(samples[i].yaw - samples[i - 1].yaw, 2.0);
    }
}

// Minimised, the loop waits: no frame and no turn however long it stays so.
// Brought back, it turns again at the pace it had, the time away not taken
// for one long frame interval (the timer is still settling here, so it
// would be).
TEST_F(MessageLoop, MinimisedItWaitsAndOnRestoreTurnsOnAtItsPace)
{
    sample();
    source->keyDown(nullptr, 'R');
    source->keyUp(nullptr, 'R');
    // Frames ever slower: the mean interval keeps changing.
    for (DWORD milliseconds : {1, 1, 1, 1, 3, 5, 7})
        pass({}, milliseconds);
    bool settling = false;
    pass([&] { settling = frameTimer.started && !frameTimer.settled; }, 9);
    sample(1);  // 1
    source->minimise(nullptr);
    pass({}, 1);
    sample(1);  // 2: minimised
    for (int i = 0; i < 5; ++i)
        pass({}, 60000);
    sample(1);  // 3
    source->restore(nullptr);
    for (size_t i = 0; i < 3; ++i)
        pass({}, 1);
    for (size_t i = 0; i < 4; ++i)
        sample(1);  // 4 to 7
    source->menuCommand(nullptr, IDM_EXIT);
    EXPECT_EQ(runWinMain(), 0);

    EXPECT_TRUE(settling);
    EXPECT_EQ(framesBetween(2, 3), 0);
    EXPECT_EQ(samples[3].yaw, samples[2].yaw);
    for (size_t i = 5; i <= 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(framesBetween(i - 1, i), 1);
        EXPECT_GT(samples[i].yaw, samples[i - 1].yaw);
    }
    // The passes' few milliseconds, not the minutes away.
    EXPECT_LE(frameTimer.averageInterval, 9);
}

TEST_F(MessageLoop, QuitFetchedWhilePollingEndsBeforeAnotherPassOrFrame)
{
    frameTimer.settled = 1;
    sample();
    source->keyDown(nullptr, 'R');
    source->keyUp(nullptr, 'R');
    for (size_t i = 0; i < kSettledPass; ++i)
        sample();
    source->menuCommand(nullptr, IDM_EXIT);
    EXPECT_EQ(runWinMain(), 0);

    // The last sampled pass turned and drew, the pass that ran Exit drew, and
    // the pass that fetched the quit did neither.
    EXPECT_EQ(frames() - samples.back().frames, 2);
    EXPECT_DOUBLE_EQ(viewState.yaw, samples.back().yaw + 2.0);
    EXPECT_EQ(platform::currentDeviceContext(), nullptr);
}

TEST_F(MessageLoop, CloseBoxWhileWaitingReturnsZero)
{
    sample();
    sample();
    source->closeBox(nullptr);
    EXPECT_EQ(runWinMain(), 0);
    EXPECT_EQ(platform::currentDeviceContext(), nullptr);
}

TEST_F(MessageLoop, AcceleratorsOpenAboutOnlyWhileWaiting)
{
    sample();
    source->keyDown(nullptr, VK_OEM_2, 0, '?', Source::kAlt);
    source->dialogKey(VK_ESCAPE);
    source->keyUp(nullptr, VK_OEM_2, Source::kAlt);
    source->keyDown(nullptr, 'R');
    source->keyUp(nullptr, 'R');
    sample();
    source->keyDown(nullptr, VK_OEM_2, 0, '/', Source::kAlt);
    source->dialogKey(VK_ESCAPE);  // finds no dialog
    source->keyUp(nullptr, VK_OEM_2, Source::kAlt);
    sample();
    source->menuCommand(nullptr, IDM_EXIT);
    EXPECT_EQ(runWinMain(), 0);

    ASSERT_EQ(source->dialogs().size(), 1u);
    EXPECT_EQ(source->dialogs()[0].caption, "About");
    EXPECT_EQ(source->missedSteps(), 1);
}

TEST_F(MessageLoop, SizeMessageSetsTheFittedViewportOnTheLiveContext)
{
    struct Case {
        int clientWidth, clientHeight;
        GLint x, y, width, height;
    };
    const Case cases[] = {
        {800, 600, 103, 0, 594, 600},  // wide: centred along x
        {600, 800, 0, 97, 600, 606},   // tall: centred along y
        {1, 1, 0, 0, 1, 1},
        {0, 0, 0, 0, 0, 0},
    };
    // The client size the window procedure last saw and the viewport that the
    // context then had, pass by pass.
    struct Seen {
        RECT client;
        std::array<GLint, 4> box;
    };
    std::vector<Seen> seen;
    auto look = [&] {
        Seen s{viewport.clientRect, {}};
        glGetIntegerv(GL_VIEWPORT, s.box.data());
        seen.push_back(s);
    };
    sample();
    for (const Case& c : cases) {
        source->resize(nullptr, c.clientWidth, c.clientHeight);
        for (int i = 0; i < 3; ++i)
            pass(look);
    }
    source->menuCommand(nullptr, 105);
    EXPECT_EQ(runWinMain(), 0);

    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clientWidth << "x" << c.clientHeight);
        int matching = 0;
        for (const Seen& s : seen) {
            if (s.client.right != c.clientWidth || s.client.bottom != c.clientHeight)
                continue;
            ++matching;
            EXPECT_EQ(s.box, (std::array<GLint, 4>{c.x, c.y, c.width, c.height}));
        }
        EXPECT_GE(matching, 1);
    }
}

TEST_F(MessageLoop, HeldArrowWhileTurningMovesOnlyOnPassesThatDispatchedAMessage)
{
    frameTimer.settled = 1;  // every step moves by its cap at once
    struct Pass {
        long fetched;
        double yaw, pitch;
        bool polling, turning, upHeld;
    };
    // Every step is taken by the fetch that starts a pass: what the loop had
    // fetched and the view so far, before that pass.
    std::vector<Pass> passes;
    source->beforeEachStep([&] {
        passes.push_back({platform::window::fetchedMessageCount(), viewState.yaw, viewState.pitch,
                          !platform::window::currentFetchMayWait(), inputState.autoRotate != 0,
                          inputState.keys[VK_UP] != 0});
    });
    source->keyDown(nullptr, 'R');
    source->keyUp(nullptr, 'R');
    source->keyDown(nullptr, VK_UP, 2);
    for (int i = 0; i < 5; ++i)
        source->idle();
    source->keyDown(nullptr, VK_UP, 2);
    for (int i = 0; i < 5; ++i)
        source->idle();
    source->keyUp(nullptr, VK_UP);
    source->menuCommand(nullptr, 105);
    EXPECT_EQ(runWinMain(), 0);

    int dispatching = 0, empty = 0;
    for (size_t i = 0; i + 1 < passes.size(); ++i) {
        const Pass& before = passes[i];
        const Pass& after = passes[i + 1];
        if (!before.polling || !before.turning || !before.upHeld || !after.turning || !after.upHeld)
            continue;
        SCOPED_TRACE(i);
        if (after.fetched > before.fetched) {
            ++dispatching;
            EXPECT_DOUBLE_EQ(after.pitch - before.pitch, 2.0);
            EXPECT_DOUBLE_EQ(after.yaw, before.yaw);
        } else {
            ++empty;
            EXPECT_DOUBLE_EQ(after.pitch, before.pitch);
            EXPECT_DOUBLE_EQ(after.yaw - before.yaw, 2.0);
        }
    }
    EXPECT_GE(dispatching, 4);
    EXPECT_GE(empty, 6);
}

TEST_F(MessageLoop, TeardownDeletesTheGlyphListsAndReleasesTheDeviceContext)
{
    const long liveBefore = platform::liveDeviceContextCount();
    HDC programDc = nullptr;
    unsigned listBase = 0;
    long liveWhileRunning = 0;
    pass([&] {
        programDc = graphicsContext.deviceContext;
        listBase = graphicsContext.fontListBase;
        liveWhileRunning = platform::liveDeviceContextCount();
    });
    source->menuCommand(nullptr, 105);
    deletedLists().clear();
    EXPECT_EQ(runWinMain(), 0);

    ASSERT_NE(programDc, nullptr);
    ASSERT_NE(listBase, 0u);
    EXPECT_EQ(liveWhileRunning, liveBefore + 1);
    EXPECT_EQ(platform::liveDeviceContextCount(), liveBefore);
    ASSERT_EQ(deletedLists().size(), 1u);
    EXPECT_EQ(deletedLists()[0].first, listBase);
    EXPECT_EQ(deletedLists()[0].range, 96);
    EXPECT_EQ(deletedLists()[0].current, programDc);
}

LRESULT CALLBACK refuseCreation(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return message == WM_NCCREATE ? FALSE : DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(MessageLoop, NoMainWindowMeansResultZeroAndNoContext)
{
    // A class of that name already taken by a procedure that refuses creation.
    WNDCLASSEXA taken = {};
    taken.cbSize = sizeof taken;
    taken.lpfnWndProc = refuseCreation;
    taken.lpszClassName = "KELVARIN";
    ASSERT_NE(RegisterClassExA(&taken), 0);
    const long before = frames();
    EXPECT_EQ(runWinMain(), 0);
    EXPECT_EQ(frames(), before);
    EXPECT_EQ(platform::currentDeviceContext(), nullptr);
    EXPECT_EQ(mainWindow, nullptr);
}

}  // namespace
