#include "tests/support/openbox_session.h"

#include <chrono>
#include <dirent.h>
#include <vector>

#include "tests/support/poll_until.h"

// After the kit's own headers, whose names the X11 macros would clash with.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace openbox {
namespace {

using namespace std::chrono_literals;

// Whether `window` is in the window manager's client list.
bool listed(Display* display, Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom list = XInternAtom(display, "_NET_CLIENT_LIST", False);
    if (XGetWindowProperty(display, DefaultRootWindow(display), list, 0, 1024, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) != Success)
        return false;
    bool found = false;
    for (unsigned long i = 0; data && format == 32 && i < count; ++i)
        found = found || reinterpret_cast<Window*>(data)[i] == window;
    if (data)
        XFree(data);
    return found;
}

std::string firstLine(const std::string& path)
{
    const std::string text = child::readFile(path);
    return text.substr(0, text.find('\n'));
}

// Where each of its threads is: what the next stall is told by.
std::string whereItIs(pid_t pid)
{
    std::string where;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (!folder)
        return where;
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string task = tasks + "/" + entry->d_name;
        where += "thread " + std::string(entry->d_name) + " in " + firstLine(task + "/wchan") +
                 ", syscall " + firstLine(task + "/syscall") + "\n" +
                 child::readFile(task + "/stack");
    }
    closedir(folder);
    return where;
}

}  // namespace

bool start(Session* session)
{
    // Its own home and XDG folders: openboxes sharing them share one log
    // (each new one deletes the last one's) and the font caches.
    session->home = std::make_unique<child::Scratch>();
    const child::Scratch& home = *session->home;
    // Held through the start: an X server resets when its last client
    // leaves and turns away a client that connects meanwhile, which ends
    // an openbox started between two short-lived clients (xprop, xdotool).
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        session->problem = "no X server on DISPLAY";
        return false;
    }
    session->process = std::make_unique<child::Process>(
        std::vector<std::string>{"openbox", "--sm-disable"},
        child::environmentWith({"HOME=" + home.path(), "XDG_CONFIG_HOME=" + home.path("config"),
                                "XDG_CACHE_HOME=" + home.path("cache"),
                                "XDG_DATA_HOME=" + home.path("data")},
                               {"SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS"}),
        home.path());
    // openbox names itself on the root window while it is still starting,
    // and a window mapped before it has finished is never managed: it stays
    // unmapped, outside the client list. Ready is when a window of the
    // kit's own has been managed; its map is asked for again while it is
    // not, as one asked for too early is lost.
    const Window probe =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    auto mapped = std::chrono::steady_clock::time_point();
    const bool managed = session->process->waitFor(
        [&] {
            if (listed(display, probe))
                return true;
            if (std::chrono::steady_clock::now() - mapped < 200ms)
                return false;
            mapped = std::chrono::steady_clock::now();
            XUnmapWindow(display, probe);
            XMapWindow(display, probe);
            XSync(display, False);
            return false;
        },
        poll::kPatience);
    XDestroyWindow(display, probe);
    XCloseDisplay(display);
    if (managed)
        return true;
    const bool running = session->process->running();
    const child::Outcome outcome = session->process->wait(0ms);
    session->problem = running ? "openbox did not come to manage a window; where it is:\n" +
                                     whereItIs(session->process->pid())
                               : "openbox ended with code " + std::to_string(outcome.exitCode) +
                                     ", signal " + std::to_string(outcome.signal);
    session->problem += "\nits output:\n" + outcome.out + outcome.err;
    return false;
}

void stop(Session* session)
{
    session->process.reset();
    session->home.reset();
}

}  // namespace openbox
