// The Qt platform to start on, chosen from the environment and the displays reached.
#include "platform/backends/qt/display_choice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace platform::window {
namespace {

std::string trimmed(const std::string& text)
{
    // Only spaces and tabs count as blank, and text made of nothing else comes back empty before
    // substr() is given npos, on which it would throw. For " xcb " first is 1 and the last kept
    // index is 3, so 3 characters are taken.
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The order of the list is the order of trial, as chooseDisplay() returns the first entry that
// works.
std::vector<std::string> platformList(const DisplayEnvironment& environment)
{
    // Only an empty variable brings the defaults. One such as " ; " goes through the loop below
    // and gives an empty list, which chooseDisplay() reports.
    if (environment.qtPlatform.empty()) {
        const bool wayland = !environment.waylandDisplay.empty() ||
                             !environment.waylandSocket.empty() ||
                             environment.sessionType == "wayland";
        if (wayland)
            return {"wayland", "xcb"};
        return {"xcb"};
    }
    std::vector<std::string> list;
    size_t start = 0;
    // Each round cuts one piece, and blank pieces are dropped. "wayland;xcb" has 11 characters:
    // pieces start at 0 and 8, then start becomes 12 and the loop ends. With "xcb;" start reaches
    // 4, the size, where substr() still allows an empty piece.
    while (start <= environment.qtPlatform.size()) {
        size_t end = environment.qtPlatform.find(';', start);
        if (end == std::string::npos)
            end = environment.qtPlatform.size();
        const std::string entry = trimmed(environment.qtPlatform.substr(start, end - start));
        if (!entry.empty())
            list.push_back(entry);
        start = end + 1;
    }
    return list;
}

// The plugin name of an entry such as "xcb" or "vnc:size=800x600".
std::string pluginName(const std::string& entry)
{
    // Without a colon find() gives npos and the whole entry is the name. Case is folded to match
    // the lower-case installed set, so "VNC:size=800x600" is looked up as "vnc", while the entry
    // itself keeps its case and arguments.
    std::string name = entry.substr(0, entry.find(':'));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return name;
}

std::string joined(const std::set<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "none" : text;
}

// The descriptor WAYLAND_SOCKET names, read as the Wayland client library
// reads it: a whole decimal number; -1 when it is none.
int handedOverDescriptor(const std::string& text)
{
    // Nine digits make at most 999999999, which fits an int, so std::stoi() cannot throw. A sign,
    // a space or a trailing letter makes the text no number.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return -1;
    return std::stoi(text);
}

const char* visualClassName(int visualClass)
{
    static const char* const names[] = {"StaticGray",  "GrayScale", "StaticColor",
                                        "PseudoColor", "TrueColor", "DirectColor"};
    return visualClass >= 0 && visualClass < 6 ? names[visualClass] : "unknown";
}

std::string variable(const char* name)
{
    // An unset variable and one set to nothing both become an empty string, so the tests for
    // empty() cover both.
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

bool drawsOnPlatform(const std::string& plugin)
{
    return plugin == "xcb" || plugin == "wayland" || plugin == "wayland-egl";
}

bool qtPaintsOn(const X11Screen& screen)
{
    constexpr int kTrueColor = 4, kDirectColor = 5;
    const bool colour = screen.visualClass == kTrueColor || screen.visualClass == kDirectColor;
    return colour && (screen.depth == 15 || screen.depth == 16 || screen.depth == 24 ||
                      screen.depth == 30 || screen.depth == 32);
}

// The first entry to pass its checks wins, and later ones are not probed. Exactly one field of the
// result is filled: the platform, or the problem.
DisplayChoice chooseDisplay(const DisplayEnvironment& environment,
                            const std::set<std::string>& installed, const DisplayProbes& probes)
{
    // A session type of "wayland" is enough to go on, since the display name then falls back to
    // "wayland-0" below.
    if (environment.qtPlatform.empty() && environment.x11Display.empty() &&
        environment.waylandDisplay.empty() && environment.waylandSocket.empty() &&
        environment.sessionType != "wayland")
        return {"", "neither DISPLAY nor WAYLAND_DISPLAY is set"};

    std::string problem;
    // Set when a plugin is ruled out by name, not when a display fails; only then does the list of
    // usable platforms help the user.
    bool refused = false;
    const auto failed = [&problem](const std::string& reason) {
        problem += (problem.empty() ? "" : "; ") + reason;
    };
    for (const std::string& entry : platformList(environment)) {
        const std::string name = pluginName(entry);
        // Both checks on the name come before the probes, so no connection is opened for a
        // platform that could not be used.
        if (!installed.count(name)) {
            failed("the Qt platform plugin '" + name + "' is not installed");
            refused = true;
        } else if (!drawsOnPlatform(name)) {
            failed("Kelvarin cannot draw on the Qt platform '" + name + "'");
            refused = true;
        } else if (name == "xcb") {
            if (environment.x11Display.empty()) {
                failed("DISPLAY is not set");
                continue;
            }
            const X11Screen screen = probes.x11(environment.x11Display);
            if (!screen.reached)
                failed("cannot connect to the X display '" + environment.x11Display + "'");
            else if (!qtPaintsOn(screen))
                failed("Qt paints only on TrueColor screens of 16 to 32 bits, and the screen "
                       "of the X display '" +
                       environment.x11Display + "' is " + std::to_string(screen.depth) + "-bit " +
                       visualClassName(screen.visualClass));
            else
                return {entry, ""};
        } else if (!environment.waylandSocket.empty()) {
            // A handed-over connection can be taken only once: by the toolkit.
            // The Wayland library then uses it alone, whatever else is named.
            const int descriptor = handedOverDescriptor(environment.waylandSocket);
            if (descriptor < 0)
                failed("WAYLAND_SOCKET '" + environment.waylandSocket +
                       "' is not a descriptor number");
            else if (!probes.socket(descriptor))
                failed("WAYLAND_SOCKET " + environment.waylandSocket + " is not an open socket");
            else
                return {entry, ""};
        } else {
            const std::string display =
                environment.waylandDisplay.empty() ? "wayland-0" : environment.waylandDisplay;
            if (!probes.wayland(display))
                failed("cannot connect to the Wayland display '" + display + "'");
            else
                return {entry, ""};
        }
    }
    if (problem.empty())
        problem = "QT_QPA_PLATFORM names no platform";
    if (refused) {
        // The set keeps the names sorted, and joined() writes "none" when no installed plugin can
        // be drawn on.
        std::set<std::string> usable;
        for (const std::string& name : installed) {
            if (drawsOnPlatform(name))
                usable.insert(name);
        }
        problem += "; installed Qt platforms it runs on: " + joined(usable);
    }
    return {"", problem};
}

DisplayEnvironment displayEnvironment()
{
    return {variable("QT_QPA_PLATFORM"), variable("DISPLAY"), variable("WAYLAND_DISPLAY"),
            variable("WAYLAND_SOCKET"), variable("XDG_SESSION_TYPE")};
}

}  // namespace platform::window
