// The viewer as a blind user meets it: Orca, the screen reader, runs beside
// it (over speech-dispatcher's silent dummy output, each test with an Orca
// and a home of its own) under openbox on a private Xvfb, and under Weston
// nested in it, on the session bus the test's registration runs it under
// (dbus-run-session). Every command is given as a user gives it; the test
// goes on when Orca has spoken what the step should make it say (speech-
// dispatcher's log shows each phrase as it arrives), and checks at the end
// what Orca's own log says it spoke, in order.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/held_keys.h"
#include "tests/support/openbox_session.h"
#include "tests/support/orca_session.h"
#include "tests/support/poll_until.h"
#include "tests/support/weston_session.h"
#include "tests/support/xvfb_session.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = poll::kPatience;
constexpr const char* kFirstPicture = "Phosphatidyl Ethanolamine Phospholipid image";

enum class Desktop { x11, wayland };

std::string nameOf(const testing::TestParamInfo<Desktop>& info)
{
    return info.param == Desktop::x11 ? "X11" : "Wayland";
}

// The desktops and the session bus's runtime folder, once for every test:
// the accessibility bus keeps its socket in the folder it was started with.
class Desktops : public testing::Environment {
public:
    // A failure here is reported by every test's SetUp: none is skipped.
    void SetUp() override
    {
        for (const char* program : {"Xvfb", "xdotool", "openbox", "weston", "orca",
                                    "speech-dispatcher", "gdbus", "/usr/bin/python3"}) {
            if (!xvfb::haveProgram(program)) {
                problem = std::string(program) + " is missing: run scripts/install-deps.sh";
                return;
            }
        }
        if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
            problem = "no session bus: run the test under dbus-run-session";
            return;
        }
        // The accessibility bus the session bus starts puts its socket in
        // the runtime folder: one of this test's own.
        runtimeDir = child::newFolder("reader");
        if (runtimeDir.empty()) {
            problem = "no runtime folder";
            return;
        }
        setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
        if (xvfb::run("dbus-update-activation-environment XDG_RUNTIME_DIR") != 0) {
            problem = "the session bus did not take the runtime folder";
            return;
        }
        if (!xvfb::start(&display)) {
            problem = "Xvfb did not start";
            return;
        }
        if (!openbox::start(&windowManager)) {
            problem = "openbox did not start: " + windowManager.problem;
            return;
        }
        if (!weston::startNested(&nested, 960, 720)) {
            problem = "weston did not start in the Xvfb";
            return;
        }
        ready = true;
    }
    void TearDown() override
    {
        weston::stop(&nested);
        openbox::stop(&windowManager);
        xvfb::stop(&display);
        child::removeFolder(runtimeDir);
    }

    static bool ready;
    static std::string problem;
    static xvfb::Session display;
    static openbox::Session windowManager;
    static weston::Session nested;
    static std::string runtimeDir;
};

bool Desktops::ready = false;
std::string Desktops::problem;
xvfb::Session Desktops::display;
openbox::Session Desktops::windowManager;
weston::Session Desktops::nested;
std::string Desktops::runtimeDir;

const testing::Environment* const kDesktops = testing::AddGlobalTestEnvironment(new Desktops);

class ScreenReader : public testing::TestWithParam<Desktop> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Desktops::ready) << Desktops::problem;
        ASSERT_TRUE(orca::start(&reader)) << reader.problem;
        const std::vector<std::string> bridgeOn = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"};
        viewer = std::make_unique<child::Process>(
            std::vector<std::string>{KELVARIN_VIEWER},
            GetParam() == Desktop::wayland ? weston::clientEnvironment(Desktops::nested, bridgeOn)
                                           : child::environmentWith(bridgeOn),
            "");
        // The nested compositor's window has the X server's keyboard, as
        // the one window of a desktop would: asked of openbox, which may
        // still be busy with the window of the test before.
        if (GetParam() == Desktop::wayland) {
            const std::string window = std::to_string(Desktops::nested.xWindow);
            ASSERT_TRUE(poll::until(
                [&] {
                    return xvfb::run("xdotool windowactivate --sync " + window) == 0 &&
                           xvfb::output("xdotool getwindowfocus") == window + "\n";
                },
                kPatience, 200ms))
                << "weston's window never had the keyboard";
        }
        ASSERT_TRUE(says(kFirstPicture)) << "Orca never spoke the picture; it said:\n"
                                         << orca::heardSoFar(reader);
    }

    void TearDown() override
    {
        if (reader.reader)
            orca::stop(&reader, poke);
        viewer.reset();
    }

    static void xdotool(const std::string& arguments)
    {
        ASSERT_EQ(xvfb::run("xdotool " + arguments), 0) << arguments;
    }
    // Typed as a person types, each key held for a moment.
    static void press(const std::string& key) { xdotool("key --delay 160 " + key); }
    // Orca acts on its SIGTERM when a key reaches it; Shift does nothing in
    // the viewer.
    static void poke() { xvfb::run("xdotool key shift"); }

    // Waits until Orca speaks `text` after what it has spoken of the steps
    // before.
    bool says(const std::string& text)
    {
        return poll::until(
            [&] {
                const std::string heard = orca::heardSoFar(reader);
                const size_t at = heard.find(text, heardUpTo);
                if (at == std::string::npos)
                    return false;
                heardUpTo = at + text.size();
                return true;
            },
            kPatience, 100ms);
    }

    // A menu's access key held, as a user holds it, until Orca speaks the
    // menu item it leads to.
    bool holdFor(const std::string& key, const std::string& text)
    {
        return keys::holdUntil(key, [&] { return says(text); });
    }

    bool pressFor(const std::string& key, const std::string& text)
    {
        press(key);
        return says(text);
    }

    // Ends Orca and gives what its log says it spoke.
    std::vector<std::string> spoken()
    {
        EXPECT_TRUE(orca::stop(&reader, poke)) << reader.problem;
        return reader.spoken;
    }

    std::string heard() const { return orca::heardSoFar(reader); }

    orca::Session reader;
    std::unique_ptr<child::Process> viewer;
    size_t heardUpTo = 0;
};

TEST_P(ScreenReader, SaysThePictureAtStartAndMovingAndStillForR)
{
    ASSERT_TRUE(pressFor("r", "Moving")) << heard();
    ASSERT_TRUE(pressFor("r", "Still")) << heard();
    const std::vector<std::string> said = spoken();
    EXPECT_TRUE(orca::inOrder(
        said, {"Kelvarin frame", kFirstPicture, "Still", "r ", "Moving", "r ", "Still"}))
        << orca::show(said);
}

TEST_P(ScreenReader, SaysTheMoleculePickedByItsLettersAndMovingForRAfterIt)
{
    ASSERT_TRUE(holdFor("alt+m", "Molecule")) << heard();
    ASSERT_TRUE(holdFor("o", "Hyaluronic Acid")) << heard();
    ASSERT_TRUE(pressFor("w", "Water image")) << heard();
    ASSERT_TRUE(pressFor("r", "Moving")) << heard();
    const std::vector<std::string> said = spoken();
    EXPECT_TRUE(
        orca::inOrder(said, {"Hyaluronic Acid", "w ", "Water image", "Still", "r ", "Moving"}))
        << orca::show(said);
}

TEST_P(ScreenReader, SaysTheMoleculePickedWithTheArrows)
{
    ASSERT_TRUE(pressFor("F10", "File")) << heard();
    ASSERT_TRUE(pressFor("Right", "Molecule")) << heard();
    for (const char* item : {"Fatty Acids", "Glycerides", "Phospholipids", "Steroids", "Vitamins"})
        ASSERT_TRUE(pressFor("Down", item)) << heard();
    ASSERT_TRUE(pressFor("Right", "Vitamin C")) << heard();
    ASSERT_TRUE(pressFor("Down", "Vitamin E")) << heard();
    ASSERT_TRUE(pressFor("Return", "Vitamin E image")) << heard();
    ASSERT_TRUE(pressFor("r", "Moving")) << heard();
    const std::vector<std::string> said = spoken();
    EXPECT_TRUE(orca::inOrder(said, {"Vitamins", "Vitamin C", "Vitamin E", "return ",
                                     "Vitamin E image", "Still", "r ", "Moving"}))
        << orca::show(said);
}

TEST_P(ScreenReader, SaysMenusAsMenusAndTheLetterThatPicksAnItem)
{
    ASSERT_TRUE(pressFor("F10", "File")) << heard();
    ASSERT_TRUE(says("menu")) << heard();
    ASSERT_TRUE(pressFor("Right", "Molecule")) << heard();
    ASSERT_TRUE(says("menu")) << heard();
    for (const char* item : {"Fatty Acids", "Glycerides", "Phospholipids", "Steroids", "Vitamins"})
        ASSERT_TRUE(pressFor("Down", item)) << heard();
    ASSERT_TRUE(says("submenu")) << heard();
    // Where Am I: the item, where it is in its menu, the key that picks it.
    ASSERT_TRUE(pressFor("KP_Enter", "5 of 6")) << heard();
    ASSERT_TRUE(says("submenu")) << heard();
    ASSERT_TRUE(pressFor("Right", "Vitamin C")) << heard();
    ASSERT_TRUE(pressFor("KP_Enter", "1 of 2")) << heard();
    const std::vector<std::string> said = spoken();
    EXPECT_TRUE(
        orca::inOrder(said, {"File", "menu", "Molecule", "menu", "Vitamins", "submenu", "Vitamins",
                             "5 of 6", "V", "submenu", "Vitamin C", "1 of 2", "C"}))
        << orca::show(said);
    for (const std::string& phrase : said)
        EXPECT_EQ(phrase.find("Alt+"), std::string::npos) << phrase;
}

TEST_P(ScreenReader, ReadsBothDialogsAndComesBackToThePicture)
{
    ASSERT_TRUE(holdFor("alt+h", "Help")) << heard();
    ASSERT_TRUE(pressFor("i", "Instructions dialog")) << heard();
    ASSERT_TRUE(says("OK push button")) << heard();
    ASSERT_TRUE(pressFor("Return", kFirstPicture)) << heard();
    ASSERT_TRUE(holdFor("alt+h", "Help")) << heard();
    ASSERT_TRUE(pressFor("a", "About dialog")) << heard();
    ASSERT_TRUE(says("OK push button")) << heard();
    ASSERT_TRUE(pressFor("Escape", kFirstPicture)) << heard();
    ASSERT_TRUE(pressFor("r", "Moving")) << heard();
    const std::vector<std::string> said = spoken();
    EXPECT_TRUE(orca::inOrder(
        said, {"Instructions dialog Instructions:", "Select a molecule from the molecule menu.",
               "Use \"R\" key to start and stop automatically rotating the molecule.",
               "OK push button", "return ", kFirstPicture, "About dialog Kelvarin Version 1.0",
               "OK push button", "escape ", kFirstPicture, "Moving"}))
        << orca::show(said);
}

INSTANTIATE_TEST_SUITE_P(Desktops, ScreenReader, testing::Values(Desktop::x11, Desktop::wayland),
                         nameOf);

// The mouse on X11, where the accessible tree says where each item is on
// the screen; Qt on Wayland knows no screen positions to give.
class ScreenReaderAndMouse : public ScreenReader {
protected:
    // Clicks the showing object named `name` once it shows.
    bool click(const std::string& name)
    {
        std::string at;
        if (!poll::until(
                [&] {
                    at = xvfb::output("/usr/bin/python3 " KELVARIN_ATSPI_TREE " --where '" + name +
                                      "' KELVARIN");
                    at = at.substr(0, at.find('\n'));
                    return !at.empty();
                },
                kPatience, 100ms))
            return false;
        return xvfb::run("xdotool mousemove --sync " + at + " click 1") == 0;
    }
};

TEST_P(ScreenReaderAndMouse, SaysTheMoleculePickedWithTheMouse)
{
    ASSERT_TRUE(click("Molecule")) << heard();
    ASSERT_TRUE(click("Other")) << heard();
    ASSERT_TRUE(click("Urea")) << heard();
    ASSERT_TRUE(says("Urea image")) << heard();
    ASSERT_TRUE(pressFor("r", "Moving")) << heard();
    const std::vector<std::string> said = spoken();
    EXPECT_TRUE(orca::inOrder(said, {"Urea image", "Still", "r ", "Moving"})) << orca::show(said);
}

INSTANTIATE_TEST_SUITE_P(Desktops, ScreenReaderAndMouse, testing::Values(Desktop::x11), nameOf);

}  // namespace
