// A storm of random user input through the real entry function and window
// procedure on the scripted source: keys (codes of 256 and more too) with
// auto-repeats, characters, both mouse buttons, every command and unassigned
// ones, sizes from 0x0 and 1x1 up to 65535x65535, paints, both dialogs opened
// and closed every way, and a quit at the end. Before every step, that is
// after every pass of the loop, the view must be in range and finite and the
// loop must fetch the way its mode rule says.
//
// A plain build sends a million messages, in eight parts of their own seeds
// that CTest runs side by side. Each part prints its seed first;
// KELVARIN_STORM_SEED=N replays a part and KELVARIN_STORM_MESSAGES=N sets its
// length. Under the sanitizers, where a million took twenty minutes, a part
// ends after KELVARIN_STORM_SECONDS (12 unless set) or its share of the
// million, whichever comes first; the count it reached is printed with the
// seed, and those two replay the same run exactly. A part is judged on what
// ran.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "molecules/molecule_table.h"
#include "platform/gl/gl_device_context.h"
#include "platform/gl/gl_surface.h"
#include "platform/model/message_queue.h"
#include "platform/model/modal_dialog.h"
#include "platform/model/window_records.h"
#include "render/viewport.h"
#include "tests/app/app_fixture.h"
#include "tests/support/fake_clock.h"
#include "view/frame_timer.h"
#include "view/input_state.h"
#include "view/view_state.h"

namespace {

constexpr int kParts = 8;
constexpr long kPartMessages = 1000000 / kParts;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif
constexpr unsigned long long kSanitizedSeconds = 12;

// Each polling pass and each paint draws a frame of a few milliseconds, the
// other passes only dispatch; turning phases are kept to this share of the
// passes (per thousand) so that the full storm takes a minute or two.
constexpr long kPollingPerThousand = 5;

constexpr UINT kMotionKeys[] = {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN};
constexpr UINT kKeyR = 'R';
constexpr UINT kCommandAbout = 104;
constexpr UINT kCommandExit = 105;
constexpr UINT kCommandInstructions = 162;
constexpr UINT kMoleculeCommands[] = {140, 141, 142, 143, 144, 145, 150,
                                      152, 153, 154, 156, 157, 159, 160};
constexpr int kSizes[] = {0, 1, 2, 3, 99, 100, 101, 433, 434, 533, 584, 1024, 4096, 32767, 65535};

unsigned long long environmentNumber(const char* name, unsigned long long fallback)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return fallback;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    return *end == '\0' ? value : fallback;
}

bool isMotionKey(UINT key)
{
    for (UINT k : kMotionKeys) {
        if (k == key)
            return true;
    }
    return false;
}

// What the held-input pass looks at.
bool inputHeld()
{
    for (UINT k : kMotionKeys) {
        if (inputState.keys[k])
            return true;
    }
    return inputState.leftButton || inputState.rightButton;
}

class MessageStorm : public ScriptedApp, public testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        ScriptedApp::SetUp();
        seed = environmentNumber("KELVARIN_STORM_SEED", std::random_device{}());
        target = long(environmentNumber("KELVARIN_STORM_MESSAGES", kPartMessages));
        // A length asked for is run in full; otherwise the sanitizer build's
        // storm has a budget of time.
        if (kSanitized && !std::getenv("KELVARIN_STORM_MESSAGES"))
            budget = std::chrono::seconds(
                environmentNumber("KELVARIN_STORM_SECONDS", kSanitizedSeconds));
        started = std::chrono::steady_clock::now();
        rng.seed(seed);
        // From a view near the ends of its ranges, so that wrapping and
        // clamping come within the few turning phases of a run.
        const double nearEnd[] = {0.0, 1.0, 359.0, 360.0};
        viewState.yaw = nearEnd[pick(4)];
        viewState.pitch = nearEnd[pick(4)];
        viewState.distance = chance(0.5) ? 99.5 : -99.5;
        if (budget.count() > 0)
            std::printf(
                "message storm part %d: seed %llu, up to %ld messages or %lld s, whichever ends "
                "first\n",
                GetParam(), seed, target, static_cast<long long>(budget.count()));
        else
            std::printf("message storm part %d: seed %llu, %ld messages (replay: "
                        "KELVARIN_STORM_SEED=%llu)\n",
                        GetParam(), seed, target, seed);
        std::fflush(stdout);
        source->beforeEachStep([this] { beforeStep(); });
    }

    unsigned pick(unsigned count) { return unsigned(rng() % count); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }

    void fail(const std::string& what)
    {
        if (!failure.empty())
            return;
        std::ostringstream text;
        text << "step " << steps << ": " << what << " (yaw " << viewState.yaw << ", pitch "
             << viewState.pitch << ", distance " << viewState.distance << ", turning "
             << inputState.autoRotate << ", held " << inputHeld() << ")";
        failure = text.str();
    }

    void beforeStep();
    void check();
    void advanceClock();
    void queueNext();
    void queueEnd();
    void queueInDialog();
    void queueMotion();
    void queueNoise();
    void releaseHeld();
    void toggleTurning(long nextTurnOff);

    void message(long count = 1) { injected += count; }
    // Mostly short, now and then long enough to turn a full circle or to
    // move from one end of the distance range to the other.
    long holdSteps() { return chance(0.1) ? 200 + long(pick(200)) : long(pick(40)); }
    bool overBudget() const { return pollingSteps * 1000 > steps * kPollingPerThousand; }

    // The storm's length: `target` messages, cut down to the count reached
    // when the budget (if any) runs out. The cut comes only where the count
    // has grown since the last queueing, so that a replay of that count ends
    // at the very same step.
    void applyBudget()
    {
        if (budget.count() > 0 && injected > injectedAtLastQueue && injected < target &&
            std::chrono::steady_clock::now() - started >= budget) {
            target = injected;
            cutByBudget = true;
        }
        injectedAtLastQueue = injected;
    }

    unsigned long long seed = 0;
    long target = 0;
    std::chrono::seconds budget{0};
    std::chrono::steady_clock::time_point started;
    long injectedAtLastQueue = -1;
    bool cutByBudget = false;
    std::mt19937_64 rng;
    std::string failure;

    long injected = 0;
    long steps = 0;
    long pollingSteps = 0;
    long checkedPasses = 0;
    long endRequested = 0;
    std::set<UINT> commandsSent;

    // The step before, for the frame count of the pass between the two.
    bool havePrevious = false;
    bool previousPolled = false;
    bool previousInDialog = false;
    long previousFrames = 0;
    size_t previousDialogs = 0;

    // Releases queued for later: a key or button, and the steps until then.
    struct Release {
        long at;
        UINT key;  // 0 for a mouse button
        Source::Button button;
    };
    std::vector<Release> releases;
    long lastRelease = 0;
    long lastToggle = -1000;
    long turnOffAt = 0;
};

void MessageStorm::beforeStep()
{
    ++steps;
    check();
    advanceClock();
    if (source->pendingSteps() <= 1)
        queueNext();
}

void MessageStorm::check()
{
    const bool inDialog = platform::window::activeDialog() != nullptr;
    const double values[] = {viewState.yaw, viewState.pitch, viewState.distance};
    for (double v : values) {
        if (!std::isfinite(v))
            fail("a view value is not finite");
    }
    if (!(viewState.yaw >= 0 && viewState.yaw <= 360))
        fail("yaw outside 0..360");
    if (!(viewState.pitch >= 0 && viewState.pitch <= 360))
        fail("pitch outside 0..360");
    if (!(viewState.distance >= -100 && viewState.distance <= 100))
        fail("distance outside -100..100");
    if (viewState.currentMolecule < MoleculeTable ||
        viewState.currentMolecule >= MoleculeTable + kMoleculeCount)
        fail("the current molecule is not a table entry");
    if (frameTimer.averageInterval < 0 || frameTimer.sampleCount < 0)
        fail("the frame timer went negative");
    if (viewport.width < 0 || viewport.height < 0)
        fail("negative viewport");
    if (platform::currentDeviceContext()) {
        GLdouble matrices[2][16];
        glGetDoublev(GL_MODELVIEW_MATRIX, matrices[0]);
        glGetDoublev(GL_PROJECTION_MATRIX, matrices[1]);
        for (const GLdouble* m : matrices) {
            for (int i = 0; i < 16; ++i) {
                if (!std::isfinite(m[i]))
                    fail("a GL matrix holds a value that is not finite");
            }
        }
    }

    // Steps are taken by fetches; outside a dialog that is the loop's own
    // fetch, whose kind is the loop's mode. It polls on the first pass and
    // while turning or while the last held-input pass found input held.
    const bool polled = !platform::window::currentFetchMayWait();
    const long framesNow = frames();
    const size_t dialogsNow = source->dialogs().size();
    if (!inDialog) {
        const bool shouldPoll = !havePrevious || inputState.autoRotate || inputHeld();
        if (polled != shouldPoll)
            fail(shouldPoll ? "the loop waited where it should poll"
                            : "the loop polled where it should wait");
        // A polling pass draws a frame; a waiting one at most the paint's.
        if (havePrevious && !previousInDialog && dialogsNow == previousDialogs) {
            const long drawn = framesNow - previousFrames;
            if (previousPolled && drawn < 1)
                fail("a polling pass drew no frame");
            if (!previousPolled && drawn > 1)
                fail("a waiting pass drew more than one frame");
        }
        if (polled)
            ++pollingSteps;
        ++checkedPasses;
    }
    havePrevious = havePrevious || !inDialog;
    previousInDialog = inDialog;
    previousPolled = !inDialog && polled;
    previousFrames = framesNow;
    previousDialogs = dialogsNow;
    if (!failure.empty() && target > injected)
        target = injected;  // stop at the first failure
}

// Mostly frame-like gaps, sometimes long pauses, now and then a jump that
// wraps the 32-bit clock.
void MessageStorm::advanceClock()
{
    const unsigned roll = pick(1000);
    if (roll < 970)
        now += DWORD(pick(34));
    else if (roll < 995)
        now += DWORD(1 + pick(5000));
    else
        now += DWORD(rng());
    clock.set(now);
}

void MessageStorm::queueNext()
{
    const size_t before = source->pendingSteps();
    applyBudget();
    if (injected >= target) {
        queueEnd();
    } else if (platform::window::activeDialog()) {
        queueInDialog();
    } else {
        // Due releases first, all of them once polling has had its share.
        // Held input or turning whose release was lost (a dialog had the
        // window disabled) is let go after a while, when the queue has had
        // time to deliver what was already sent.
        const bool overBudget = this->overBudget();
        for (auto it = releases.begin(); it != releases.end();) {
            if (it->at <= steps || overBudget) {
                if (it->key)
                    source->keyUp(nullptr, it->key);
                else
                    source->buttonUp(nullptr, it->button);
                message();
                lastRelease = steps;
                it = releases.erase(it);
            } else {
                ++it;
            }
        }
        if (releases.empty() && inputHeld() && steps - lastRelease > 50) {
            releaseHeld();
            lastRelease = steps;
        }
        if (inputState.autoRotate && steps - lastToggle > 20 && (overBudget || steps >= turnOffAt))
            toggleTurning(steps + 400);
        if (!overBudget && chance(0.003))
            queueMotion();
        else
            queueNoise();
    }
    if (source->pendingSteps() == before)
        source->idle();
}

void MessageStorm::toggleTurning(long nextTurnOff)
{
    source->keyDown(nullptr, kKeyR, int(pick(3)));
    source->keyUp(nullptr, kKeyR);
    message(2);
    lastToggle = steps;
    turnOffAt = nextTurnOff;
}

void MessageStorm::releaseHeld()
{
    for (UINT k : kMotionKeys) {
        if (inputState.keys[k]) {
            source->keyUp(nullptr, k);
            message();
        }
    }
    if (inputState.leftButton) {
        source->buttonUp(nullptr, Source::Button::left);
        message();
    }
    if (inputState.rightButton) {
        source->buttonUp(nullptr, Source::Button::right);
        message();
    }
}

// Input that makes the loop poll: an arrow held with auto-repeats, one mouse
// button or both held, or continuous turning switched on.
void MessageStorm::queueMotion()
{
    const unsigned kind = pick(3);
    if (kind == 0) {
        const UINT key = kMotionKeys[pick(4)];
        const int repeats = int(pick(12));
        source->keyDown(nullptr, key, repeats);
        message(repeats + 1);
        releases.push_back({steps + repeats + 1 + holdSteps(), key, Source::Button::left});
    } else if (kind == 1) {
        const unsigned which = pick(3);  // left, right, both
        for (Source::Button button : {Source::Button::left, Source::Button::right}) {
            if (which == 2 || (which == 0) == (button == Source::Button::left)) {
                source->buttonDown(nullptr, button, int(pick(600)), int(pick(600)));
                message();
                releases.push_back({steps + 1 + holdSteps(), 0, button});
            }
        }
    } else if (!inputState.autoRotate && steps - lastToggle > 20) {
        toggleTurning(steps + 1 + long(pick(150)));
    }
}

// Everything that leaves the loop waiting.
void MessageStorm::queueNoise()
{
    const unsigned roll = pick(1000);
    if (roll < 450) {
        // Any key but the ones that turn or end the program, with auto-repeats.
        UINT key;
        do {
            key = chance(0.15) ? 256 + pick(0xFF00) : pick(256);
        } while (isMotionKey(key) || key == kKeyR);
        const bool alt = chance(0.08) && key != VK_F4;
        const int repeats = chance(0.2) ? int(pick(6)) : 0;
        const unsigned character = chance(0.1) ? pick(0x10000) : Source::kDerivedCharacter;
        source->keyDown(nullptr, key, repeats, character, alt ? Source::kAlt : 0u);
        source->keyUp(nullptr, key, alt ? Source::kAlt : 0u);
        message(repeats + 2);
    } else if (roll < 620) {
        source->character(nullptr, pick(0x10000));
        message();
    } else if (roll < 860) {
        UINT command;
        const unsigned which = pick(100);
        if (which < 55)
            command = kMoleculeCommands[pick(14)];
        else if (which < 56)
            command = chance(0.5) ? kCommandAbout : kCommandInstructions;
        else
            command = pick(0x10000);
        if (command == kCommandExit)
            command = 0;
        source->menuCommand(nullptr, command);
        commandsSent.insert(command);
        message();
    } else if (roll < 861) {
        // The accelerators: Alt with '/' or '?'.
        source->keyDown(nullptr, VK_OEM_2, 0, chance(0.5) ? '?' : '/', Source::kAlt);
        source->keyUp(nullptr, VK_OEM_2, Source::kAlt);
        message(2);
    } else if (roll < 931) {
        const int width = chance(0.7) ? kSizes[pick(std::size(kSizes))] : int(pick(5000));
        const int height = chance(0.7) ? kSizes[pick(std::size(kSizes))] : int(pick(5000));
        source->resize(nullptr, width, height);
        message();
    } else if (roll < 946) {
        source->expose(nullptr);
        message();
    } else if (roll < 961) {
        source->idle();
    } else if (roll < 970 && !overBudget()) {
        // A mouse button pressed and let go at once.
        const Source::Button button = chance(0.5) ? Source::Button::left : Source::Button::right;
        source->buttonDown(nullptr, button, int(pick(2000)), int(pick(2000)));
        source->buttonUp(nullptr, button, int(pick(2000)), int(pick(2000)));
        message(2);
    } else {
        source->character(nullptr, pick(0x10000));
        message();
    }
}

// While a dialog runs: mostly a way to end it, sometimes other keys and
// buttons for it, or input for the disabled main window, which is lost.
void MessageStorm::queueInDialog()
{
    const unsigned roll = pick(100);
    if (roll < 15)
        source->dialogButton(chance(0.5) ? IDOK : IDCANCEL);
    else if (roll < 30)
        source->dialogKey(chance(0.5) ? VK_RETURN : VK_ESCAPE);
    else if (roll < 45)
        source->dialogCloseBox();
    else if (roll < 65)
        source->dialogKey(pick(256));
    else if (roll < 75)
        source->dialogButton(int(pick(0x10000)));
    else {
        queueNoise();
        return;
    }
    message();
}

// A way out, once any dialog is closed: Exit, the close box or Alt+F4. It
// is asked again while the window lives, as input can be lost to a dialog.
void MessageStorm::queueEnd()
{
    if (!platform::window::liveWindow(mainWindow))
        return;
    if (platform::window::activeDialog()) {
        source->dialogButton(IDOK);
        message();
        return;
    }
    if (endRequested && steps - endRequested < 20) {
        source->idle();
        return;
    }
    endRequested = steps;
    switch (pick(3)) {
    case 0:
        source->menuCommand(nullptr, kCommandExit);
        commandsSent.insert(kCommandExit);
        break;
    case 1:
        source->closeBox(nullptr);
        break;
    default:
        source->keyDown(nullptr, VK_F4, 0, Source::kDerivedCharacter, Source::kAlt);
        break;
    }
    message();
}

TEST_P(MessageStorm, ViewStaysInRangeAndTheLoopKeepsItsModeRules)
{
    const auto start = std::chrono::steady_clock::now();
    const long framesBefore = frames();
    const long fetchedBefore = platform::window::fetchedMessageCount();
    source->idle();  // the first step: the rest are queued as the run goes

    const int result = runWinMain();

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("message storm: seed %llu: %ld messages injected, %ld fetched, %ld steps, "
                "%ld passes checked (%ld polling), %ld frames, %zu dialogs, %zu commands, "
                "%.1f s\n",
                seed, injected, platform::window::fetchedMessageCount() - fetchedBefore, steps,
                checkedPasses, pollingSteps, frames() - framesBefore, source->dialogs().size(),
                commandsSent.size(), seconds);

    std::printf(
        "message storm: replay with KELVARIN_STORM_SEED=%llu KELVARIN_STORM_MESSAGES=%ld%s\n", seed,
        target, cutByBudget ? " (the count the time budget reached)" : "");
    EXPECT_EQ(failure, "") << "replay with KELVARIN_STORM_SEED=" << seed
                           << " KELVARIN_STORM_MESSAGES=" << target;
    EXPECT_GE(injected, target);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(source->ranDry());
    EXPECT_EQ(platform::currentDeviceContext(), nullptr);
    if (target >= kPartMessages) {
        // The storm itself reached what it is meant to: both dialogs, every
        // command, polling and waiting passes.
        EXPECT_GT(pollingSteps, target / 1000);
        EXPECT_GT(checkedPasses - pollingSteps, target / 10);
        for (UINT command : kMoleculeCommands)
            EXPECT_TRUE(commandsSent.count(command)) << command;
        EXPECT_TRUE(commandsSent.count(kCommandAbout));
        EXPECT_TRUE(commandsSent.count(kCommandInstructions));
        std::set<std::string> captions;
        for (const Source::DialogShown& shown : source->dialogs())
            captions.insert(shown.caption);
        EXPECT_EQ(captions, (std::set<std::string>{"About", "Instructions"}));
        EXPECT_GT(long(source->dialogs().size()), target / 10000);
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, MessageStorm, testing::Range(0, kParts));

}  // namespace
