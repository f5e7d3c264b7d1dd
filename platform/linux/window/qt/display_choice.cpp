#include "platform/linux/window/qt/display_choice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace platform::window {
namespace {

std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> platformList(const DisplayEnvironment& environment)
{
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

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

DisplayChoice chooseDisplay(const DisplayEnvironment& environment,
                            const std::set<std::string>& installed, const DisplayProbes& probes)
{
    if (environment.qtPlatform.empty() && environment.x11Display.empty() &&
        environment.waylandDisplay.empty() && environment.waylandSocket.empty() &&
        environment.sessionType != "wayland")
        return {"", "neither DISPLAY nor WAYLAND_DISPLAY is set"};

    std::string problem;
    bool missingPlugin = false;
    const auto failed = [&problem](const std::string& reason) {
        problem += (problem.empty() ? "" : "; ") + reason;
    };
    for (const std::string& entry : platformList(environment)) {
        const std::string name = pluginName(entry);
        if (!installed.count(name)) {
            failed("the Qt platform plugin '" + name + "' is not installed");
            missingPlugin = true;
        } else if (name == "xcb") {
            if (environment.x11Display.empty())
                failed("DISPLAY is not set");
            else if (!probes.x11(environment.x11Display))
                failed("cannot connect to the X display '" + environment.x11Display + "'");
            else
                return {entry, ""};
        } else if (name.rfind("wayland", 0) == 0) {
            // A handed-over connection can be taken only once: by the toolkit.
            if (!environment.waylandSocket.empty())
                return {entry, ""};
            const std::string display =
                environment.waylandDisplay.empty() ? "wayland-0" : environment.waylandDisplay;
            if (!probes.wayland(display))
                failed("cannot connect to the Wayland display '" + display + "'");
            else
                return {entry, ""};
        } else {
            // Offscreen, VNC, framebuffers: nothing of ours to connect to first.
            return {entry, ""};
        }
    }
    if (problem.empty())
        problem = "QT_QPA_PLATFORM names no platform";
    if (missingPlugin)
        problem += "; installed Qt platforms: " + joined(installed);
    return {"", problem};
}

DisplayEnvironment displayEnvironment()
{
    return {variable("QT_QPA_PLATFORM"), variable("DISPLAY"), variable("WAYLAND_DISPLAY"),
            variable("WAYLAND_SOCKET"), variable("XDG_SESSION_TYPE")};
}

}  // namespace platform::window
