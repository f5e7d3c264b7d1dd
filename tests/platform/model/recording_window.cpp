/*
 * Gives tests a window whose procedure appends each message to one shared log before acting on it,
 * and helpers that filter that log by message. A class has to be registered before createWindow
 * can succeed, and messages must be pumped for posted ones to reach the log. The log, the minimum
 * size, the system key switch and the last paint record are shared by all windows of the class and
 * outlive a single test, so tests reset what they depend on.
 */
#include "recording_window.h"

#include <algorithm>
#include <chrono>

#include "platform/model/window_layer.h"
#include "tests/support/poll_until.h"

namespace recording {
namespace {

// Zero in both coordinates leaves the system's own minimum in place.
POINT minTrackSize{0, 0};
bool systemKeysKept = false;
PAINTSTRUCT paintRecord{};

LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Logging comes before handling, so messages that DefWindowProcA sends from inside this call
    // appear after the one that caused them.
    log().push_back({window, message, wParam, lParam});
    switch (message) {
    case WM_GETMINMAXINFO:
        if (minTrackSize.x || minTrackSize.y)
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = minTrackSize;
        return 0;
    case WM_PAINT:
        // BeginPaint validates the update region; without it WM_PAINT would keep coming and a pump
        // that drains the queue would not finish.
        BeginPaint(window, &paintRecord);
        EndPaint(window, &paintRecord);
        return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        if (systemKeysKept)
            return 0;
        return DefWindowProcA(window, message, wParam, lParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

platform::MenuItem command(const char* text, UINT id)
{
    platform::MenuItem item;
    item.text = text;
    item.id = id;
    return item;
}

platform::MenuItem popup(const char* text, std::vector<platform::MenuItem> children)
{
    platform::MenuItem item;
    item.text = text;
    item.id = 65535;
    item.popup = true;
    item.children = std::move(children);
    return item;
}

}  // namespace

std::vector<Received>& log()
{
    static std::vector<Received> entries;
    return entries;
}

void clear()
{
    log().clear();
}

// Keeps the order of arrival and repeats; the order of `wanted` plays no part.
std::vector<UINT> messagesAmong(std::initializer_list<UINT> wanted)
{
    std::vector<UINT> result;
    for (const Received& r : log()) {
        if (std::find(wanted.begin(), wanted.end(), r.message) != wanted.end())
            result.push_back(r.message);
    }
    return result;
}

std::vector<Received> received(UINT message)
{
    std::vector<Received> result;
    for (const Received& r : log()) {
        if (r.message == message)
            result.push_back(r);
    }
    return result;
}

WNDCLASSEXA classInfo()
{
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = recordingProc;
    windowClass.lpszClassName = "RECORDING";
    return windowClass;
}

void keepSystemKeys(bool keep)
{
    systemKeysKept = keep;
}

void registerClass(const platform::MenuTemplate* menu, POINT minTrack)
{
    // Set for the whole class, so registering again without a minimum puts it back to zero.
    minTrackSize = minTrack;
    const WNDCLASSEXA windowClass = classInfo();
    platform::registerWindowClass(&windowClass, menu);
}

HWND createWindow(int outerWidth, int outerHeight)
{
    // The style has no WS_VISIBLE, so the window stays hidden until the caller shows it.
    return CreateWindowExA(0, "RECORDING", "Recording", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0,
                           outerWidth, outerHeight, nullptr, nullptr, nullptr, nullptr);
}

const PAINTSTRUCT& lastPaint()
{
    return paintRecord;
}

platform::MenuTemplate sampleMenu()
{
    platform::MenuTemplate menu;
    menu.items.push_back(popup("&File", {command("E&xit", 105)}));
    menu.items.push_back(popup("&Molecule", {popup("&Other", {command("&Water", 143)})}));
    platform::MenuItem separator;
    separator.type = MFT_SEPARATOR;
    platform::MenuItem help =
        popup("&Help", {command("&Instructions", 162), separator, command("&About ...", 104)});
    help.type = MFT_RIGHTJUSTIFY;
    menu.items.push_back(help);
    return menu;
}

bool pumpUntil(const std::function<bool()>& done, int seconds)
{
    return poll::until(
        [&] {
            // The queue is emptied before `done` is asked, so the condition sees the effects of
            // everything that had arrived.
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            return done();
        },
        std::chrono::seconds(seconds), std::chrono::milliseconds(2));
}

}  // namespace recording
