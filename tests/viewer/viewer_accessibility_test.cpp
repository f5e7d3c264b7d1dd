// The viewer as a screen reader meets it: Qt's AT-SPI bridge on, on the
// private session bus this test runs under (dbus-run-session, set up by the
// test's registration), the accessible tree read with pyatspi
// (atspi_tree.py), every command given from the keyboard alone, on X11 and
// on Wayland (Weston nested in the Xvfb, so that xdotool can type into it).
// Every wait is for a condition of the tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/held_keys.h"
#include "tests/support/poll_until.h"
#include "tests/support/weston_session.h"
#include "tests/support/xvfb_session.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = poll::kPatience;
constexpr const char* kFirstMolecule = "Phosphatidyl Ethanolamine Phospholipid";

struct Node {
    int depth = 0;
    std::string role;
    std::string name;
    std::string description;
    std::set<std::string> states;
    std::string bindings;
    std::vector<std::string> path;  // the names of the objects above it, outermost first
    bool has(const char* state) const { return states.count(state) != 0; }
};

std::string unescaped(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char c = text[++i];
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t'))
        out.push_back(field);
    if (!line.empty() && line.back() == '\t')
        out.emplace_back();
    return out;
}

using Tree = std::vector<Node>;

Tree parse(const std::string& dump)
{
    Tree tree;
    std::vector<std::string> above;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = fields(line);
        if (f.size() < 6)
            continue;
        Node n;
        n.depth = std::atoi(f[0].c_str());
        n.role = f[1];
        n.name = unescaped(f[2]);
        n.description = unescaped(f[3]);
        std::istringstream states(f[4]);
        for (std::string s; std::getline(states, s, ',');)
            n.states.insert(s);
        n.bindings = unescaped(f[5]);
        above.resize(size_t(std::max(0, n.depth)));
        for (const std::string& name : above) {
            if (!name.empty())
                n.path.push_back(name);
        }
        above.push_back(n.name);
        tree.push_back(n);
    }
    return tree;
}

// The viewer's tree as AT-SPI has it now, to `depth` levels below the
// application (-1: all); the windows' own objects are two levels down.
constexpr int kWindowsAndTheirObjects = 2;
Tree tree(int depth = kWindowsAndTheirObjects)
{
    return parse(xvfb::output("/usr/bin/python3 " KELVARIN_ATSPI_TREE " --depth " +
                              std::to_string(depth) + " KELVARIN"));
}

const Node* find(const Tree& t, const std::string& role, const std::string& name)
{
    for (const Node& n : t) {
        if (n.role == role && n.name == name)
            return &n;
    }
    return nullptr;
}

const Node* picture(const Tree& t)
{
    for (const Node& n : t) {
        if (n.role == "image" && n.path.size() == 2 && n.path[1] == "Kelvarin")
            return &n;
    }
    return nullptr;
}

std::string show(const Tree& t)
{
    std::string out;
    for (const Node& n : t) {
        std::string states;
        for (const std::string& s : n.states)
            states += (states.empty() ? "" : ",") + s;
        out += std::string(size_t(n.depth) * 2, ' ') + n.role + " \"" + n.name + "\" [" +
               n.description + "] " + states + "\n";
    }
    return out;
}

enum class Desktop { x11, wayland };

std::string nameOf(const testing::TestParamInfo<Desktop>& info)
{
    return info.param == Desktop::x11 ? "X11" : "Wayland";
}

// The menu of the resource script: each title with its items, texts as the
// script has them, '&' before the mnemonic.
struct MenuEntry {
    std::vector<const char*> path;  // the titles above the item
    const char* text;
};
const std::vector<MenuEntry> kMenu = {
    {{}, "&File"},
    {{"File"}, "E&xit"},
    {{}, "&Molecule"},
    {{"Molecule"}, "&Fatty Acids"},
    {{"Molecule", "Fatty Acids"}, "&Linoleic Acid"},
    {{"Molecule", "Fatty Acids"}, "&Oleic Acid"},
    {{"Molecule", "Fatty Acids"}, "&Palmitic Acid"},
    {{"Molecule"}, "&Glycerides"},
    {{"Molecule", "Glycerides"}, "Triglyceride"},
    {{"Molecule"}, "&Phospholipids"},
    {{"Molecule", "Phospholipids"}, "Phosphatidyl &Choline Phospholipid"},
    {{"Molecule", "Phospholipids"}, "Phosphatidyl &Ethanolamine Phospholipid"},
    {{"Molecule"}, "&Steroids"},
    {{"Molecule", "Steroids"}, "&Cholesterol"},
    {{"Molecule", "Steroids"}, "Aldosterone"},
    {{"Molecule"}, "&Vitamins"},
    {{"Molecule", "Vitamins"}, "Vitamin &C"},
    {{"Molecule", "Vitamins"}, "Vitamin &E"},
    {{"Molecule"}, "&Other"},
    {{"Molecule", "Other"}, "&Hyaluronic Acid"},
    {{"Molecule", "Other"}, "&Sucrose"},
    {{"Molecule", "Other"}, "&Urea"},
    {{"Molecule", "Other"}, "&Water"},
    {{}, "&Help"},
    {{"Help"}, "&Instructions"},
    {{"Help"}, "&About ..."},
};

const char* kInstructions =
    "Instructions:\n\nSelect a molecule from the molecule menu. Use arrow keys to rotate. Left and "
    "right mouse buttons zoom in and out. Use \"R\" key to start and stop automatically rotating "
    "the "
    "molecule.";

class AccessibleViewer : public testing::TestWithParam<Desktop> {
protected:
    // A failure here is reported by every test's SetUp: none is skipped.
    static void SetUpTestSuite()
    {
        for (const char* program : {"Xvfb", "xdotool", "weston", "/usr/bin/python3"}) {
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
        // the runtime folder: one of this test's own, so that tests running
        // at the same time keep apart.
        runtimeDir = child::newFolder("a11y");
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
        if (xvfb::run("/usr/bin/python3 -c 'import pyatspi'") != 0) {
            problem = "pyatspi is missing: run scripts/install-deps.sh";
            return;
        }
        if (!weston::startNested(&nested, 960, 720)) {
            problem = "weston did not start in the Xvfb";
            return;
        }
        ready = true;
    }
    static void TearDownTestSuite()
    {
        weston::stop(&nested);
        xvfb::stop(&display);
        child::removeFolder(runtimeDir);
    }

    void SetUp() override
    {
        ASSERT_TRUE(ready) << problem;
        const std::vector<std::string> bridgeOn = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"};
        viewer = std::make_unique<child::Process>(std::vector<std::string>{KELVARIN_VIEWER},
                                                  GetParam() == Desktop::wayland
                                                      ? weston::clientEnvironment(nested, bridgeOn)
                                                      : child::environmentWith(bridgeOn),
                                                  "");
        // The nested compositor's window has the X server's keyboard, as
        // the one window of a desktop would; nothing is clicked.
        if (GetParam() == Desktop::wayland)
            xdotool("windowfocus --sync " + std::to_string(nested.xWindow));
        ASSERT_TRUE(treeBecomes([](const Tree& t) {
            const Node* p = picture(t);
            return p && p->name == kFirstMolecule && p->has("focused");
        })) << "the picture never had its name and the focus:\n"
            << show(last);
    }

    void TearDown() override { viewer.reset(); }

    static void xdotool(const std::string& arguments)
    {
        ASSERT_EQ(xvfb::run("xdotool " + arguments), 0) << arguments;
    }

    // Typed as a person types, each key held for a moment (xdotool holds it
    // for half the delay) rather than released in the same instant.
    static void press(const std::string& key) { xdotool("key --delay 160 " + key); }

    // Reads the tree until `holds` is true of it, within the patience.
    bool treeBecomes(const std::function<bool(const Tree&)>& holds,
                     int depth = kWindowsAndTheirObjects)
    {
        return poll::until(
            [&] {
                last = tree(depth);
                return holds(last);
            },
            kPatience, 100ms);
    }

    // A key, then the wait a user makes for the menu to follow it: until
    // `item` shows, and with `focused` until the keyboard is on it. A menu's
    // access key (Alt+letter, a letter in a menu) is held until then, as a
    // user holds it; keys that act when let go (F10) are typed.
    bool pressFor(const std::string& key, const std::string& item, bool focused = true)
    {
        const auto shown = [&] {
            return treeBecomes(
                [&](const Tree& t) {
                    for (const Node& n : t) {
                        if (n.role == "menu item" && n.name == item && n.has("showing") &&
                            (!focused || n.has("focused")))
                            return true;
                    }
                    return false;
                },
                -1);
        };
        if (key.rfind("alt+", 0) == 0 || key.size() == 1)
            return keys::holdUntil(key, shown);
        press(key);
        return shown();
    }
    bool pressToOpen(const std::string& key, const std::string& item)
    {
        return pressFor(key, item, false);
    }

    bool pictureBecomes(const std::function<bool(const Node&)>& holds)
    {
        return treeBecomes([&](const Tree& t) {
            const Node* p = picture(t);
            return p && holds(*p);
        });
    }

    bool dialogShows(const char* caption)
    {
        return treeBecomes([&](const Tree& t) {
            const Node* d = find(t, "dialog", caption);
            const Node* ok = find(t, "push button", "OK");
            return d && d->has("showing") && ok && ok->has("focused");
        });
    }

    // Gone, and the keyboard back with the picture.
    bool dialogCloses(const char* caption)
    {
        return treeBecomes([&](const Tree& t) {
            const Node* d = find(t, "dialog", caption);
            const Node* p = picture(t);
            return (!d || !d->has("showing")) && p && p->has("focused");
        });
    }

    static bool ready;
    static std::string problem;
    static xvfb::Session display;
    static weston::Session nested;
    static std::string runtimeDir;
    std::unique_ptr<child::Process> viewer;
    Tree last;
};

bool AccessibleViewer::ready = false;
std::string AccessibleViewer::problem;
xvfb::Session AccessibleViewer::display;
weston::Session AccessibleViewer::nested;
std::string AccessibleViewer::runtimeDir;

TEST_P(AccessibleViewer, ShowsTheFrameThePictureAndEveryMenuItemByName)
{
    const Tree t = tree(-1);
    const Node* frame = find(t, "frame", "Kelvarin");
    ASSERT_NE(frame, nullptr) << show(t);
    const Node* p = picture(t);
    ASSERT_NE(p, nullptr) << show(t);
    EXPECT_EQ(p->description, "Still");
    EXPECT_TRUE(p->has("focusable"));
    EXPECT_FALSE(p->has("animated"));

    // Each entry's name and access key (0: none), '&' before the key.
    const auto parsed = [](const char* text) {
        std::string name;
        char key = 0;
        for (const char* c = text; *c; ++c) {
            if (*c == '&')
                key = char(std::tolower(static_cast<unsigned char>(c[1])));
            else
                name += *c;
        }
        return std::make_pair(name, key);
    };
    const auto keyOf = [&](const std::string& title) {
        for (const MenuEntry& entry : kMenu) {
            if (parsed(entry.text).first == title)
                return parsed(entry.text).second;
        }
        return char(0);
    };
    for (const MenuEntry& entry : kMenu) {
        const auto [name, key] = parsed(entry.text);
        std::vector<std::string> path = {"KELVARIN", "Kelvarin"};
        path.insert(path.end(), entry.path.begin(), entry.path.end());
        const Node* item = nullptr;
        for (const Node& n : t) {
            if (n.role == "menu item" && n.name == name && n.path == path)
                item = &n;
        }
        ASSERT_NE(item, nullptr) << "no menu item \"" << name << "\" under " << path.back() << "\n"
                                 << show(t);
        // "mnemonic;path;accelerator" as screen readers read it: the letter
        // alone inside an open menu, Alt with it on the bar, and the letters
        // all the way from the window.
        std::string way = "<Alt>";
        for (const char* title : entry.path)
            way += std::string(1, keyOf(title)) + ":";
        way += std::string(1, key);
        if (key && entry.path.empty())
            EXPECT_EQ(item->bindings, "<Alt>" + std::string(1, key) + ";" + way + ";") << name;
        else if (key)
            EXPECT_EQ(item->bindings, std::string(1, key) + ";" + way + ";") << name;
        else
            EXPECT_EQ(item->bindings, "") << name;
        // Qt has no role the bridge sends as a menu: the description says it.
        const std::string title = name;  // a lambda may not capture a structured binding
        const bool opensMenu = std::any_of(kMenu.begin(), kMenu.end(), [&](const MenuEntry& e) {
            return !e.path.empty() && e.path.back() == title;
        });
        EXPECT_EQ(item->description, entry.path.empty() ? "menu"
                                     : opensMenu        ? "submenu"
                                                        : "")
            << name;
    }
}

TEST_P(AccessibleViewer, AboutOpensFromTheKeyboardReadsItsTextsAndClosesOnEnterEscAndSpace)
{
    // Opened each time another way: the accelerator, the Help menu by its
    // mnemonics, and F10 with the arrows; each key but the last followed by
    // the menu item it shows, or puts the keyboard on.
    struct Step {
        std::string key;
        std::string item;
        bool focused;
    };
    const std::vector<std::vector<Step>> opening = {
        {{"alt+shift+slash", "", false}},
        {{"alt+h", "Instructions", false}, {"a", "", false}},
        {{"F10", "File", true},
         {"Left", "Help", true},
         {"Down", "Instructions", true},
         {"Down", "About ...", true},
         {"Return", "", false}}};
    const std::vector<std::string> closing = {"Return", "Escape", "space"};
    for (size_t i = 0; i < closing.size(); ++i) {
        for (const Step& step : opening[i]) {
            if (step.item.empty())
                press(step.key);
            else
                ASSERT_TRUE(pressFor(step.key, step.item, step.focused))
                    << step.key << " led to no " << step.item << "\n"
                    << show(last);
        }
        ASSERT_TRUE(dialogShows("About")) << "opened with " << opening[i][0].key << "\n"
                                          << show(last);
        const Node* text = find(last, "label", "Kelvarin Version 1.0");
        ASSERT_NE(text, nullptr) << show(last);
        EXPECT_EQ(text->path.back(), "About");
        EXPECT_EQ(find(last, "push button", "OK")->path.back(), "About");
        // The icon is named after the window whose icon it is.
        const Node* icon = find(last, "image", "Kelvarin");
        ASSERT_NE(icon, nullptr) << show(last);
        EXPECT_EQ(icon->path.back(), "About");
        press(closing[i]);
        EXPECT_TRUE(dialogCloses("About")) << "closed with " << closing[i] << "\n" << show(last);
    }
}

TEST_P(AccessibleViewer, InstructionsOpenFromTheMenuAndReadTheirText)
{
    ASSERT_TRUE(pressFor("F10", "File")) << show(last);
    ASSERT_TRUE(pressFor("Left", "Help")) << show(last);
    ASSERT_TRUE(pressFor("Down", "Instructions")) << show(last);
    press("Return");
    ASSERT_TRUE(dialogShows("Instructions")) << show(last);
    const Node* text = find(last, "label", kInstructions);
    ASSERT_NE(text, nullptr) << show(last);
    EXPECT_EQ(text->path.back(), "Instructions");
    press("Return");
    EXPECT_TRUE(dialogCloses("Instructions")) << show(last);
}

TEST_P(AccessibleViewer, PickingWaterFromTheMoleculeMenuNamesThePictureWater)
{
    ASSERT_TRUE(pressToOpen("alt+m", "Fatty Acids")) << show(last);
    ASSERT_TRUE(pressFor("o", "Hyaluronic Acid")) << show(last);
    press("w");
    EXPECT_TRUE(pictureBecomes([](const Node& p) { return p.name == "Water" && p.has("focused"); }))
        << show(last);
}

TEST_P(AccessibleViewer, RStartsAndStopsTheTurningThePictureDescribes)
{
    press("r");
    EXPECT_TRUE(pictureBecomes([](const Node& p) {
        return p.description == "Moving" && p.has("animated");
    })) << show(last);
    press("r");
    EXPECT_TRUE(pictureBecomes([](const Node& p) {
        return p.description == "Still" && !p.has("animated");
    })) << show(last);
    EXPECT_EQ(picture(last)->name, kFirstMolecule);
}

TEST_P(AccessibleViewer, FileExitFromTheKeyboardEndsTheViewer)
{
    ASSERT_TRUE(pressToOpen("alt+f", "Exit")) << show(last);
    press("x");
    const child::Outcome outcome = viewer->wait(kPatience);
    EXPECT_TRUE(outcome.ended);
    EXPECT_TRUE(outcome.signal == 0 && outcome.exitCode == 0)
        << "exit code " << outcome.exitCode << ", signal " << outcome.signal << "\n"
        << outcome.err;
}

INSTANTIATE_TEST_SUITE_P(Desktops, AccessibleViewer,
                         testing::Values(Desktop::x11, Desktop::wayland), nameOf);

// With a listener on the bus before the viewer starts, as a screen reader
// is: what the viewer announces, in the order it does.
class AnnouncingViewer : public AccessibleViewer {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ready) << problem;
        listener = std::make_unique<child::Process>(
            std::vector<std::string>{"/usr/bin/python3", KELVARIN_ATSPI_TREE, "--events",
                                     "KELVARIN"},
            child::environmentWith({}), "");
        ASSERT_TRUE(poll::until([&] { return heard().find("listening\n") != std::string::npos; },
                                kPatience))
            << "the listener never started";
        AccessibleViewer::SetUp();
    }

    void TearDown() override
    {
        AccessibleViewer::TearDown();
        listener.reset();
    }

    // What the listener has written: one line an event.
    std::string heard() const { return listener ? listener->outSoFar() : ""; }

    // Waits until an event of `type` from the picture is heard whose name,
    // or with `description` whose description, is `text`.
    bool hears(const std::string& type, const std::string& text, bool description = false)
    {
        return poll::until(
            [&] {
                std::istringstream lines(heard());
                for (std::string line; std::getline(lines, line);) {
                    const std::vector<std::string> f = fields(line);
                    if (f.size() >= 4 && f[0] == type && f[1] == "image" &&
                        unescaped(description ? f[3] : f[2]) == text)
                        return true;
                }
                return false;
            },
            kPatience);
    }

    std::unique_ptr<child::Process> listener;
};

TEST_P(AnnouncingViewer, AnnouncesThePictureRenamedAndWhenItStartsAndStopsTurning)
{
    ASSERT_TRUE(pressToOpen("alt+m", "Fatty Acids")) << show(last);
    ASSERT_TRUE(pressFor("o", "Hyaluronic Acid")) << show(last);
    press("w");
    EXPECT_TRUE(hears("object:property-change:accessible-name", "Water")) << heard();
    press("r");
    EXPECT_TRUE(hears("object:property-change:accessible-description", "Moving", true)) << heard();
    press("r");
    EXPECT_TRUE(hears("object:property-change:accessible-description", "Still", true)) << heard();
}

INSTANTIATE_TEST_SUITE_P(Desktops, AnnouncingViewer,
                         testing::Values(Desktop::x11, Desktop::wayland), nameOf);

}  // namespace
