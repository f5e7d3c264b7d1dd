// A window class whose procedure records what it receives, for the window
// layer's tests.
#pragma once

#include <functional>
#include <vector>

#include "platform/resources/resource_records.h"
#include "platform/win32.h"

namespace recording {

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Everything the recording procedure received since the last clear().
std::vector<Received>& log();
void clear();
// Only the given messages, in order.
std::vector<UINT> messagesAmong(std::initializer_list<UINT> wanted);
std::vector<Received> received(UINT message);

// Registers "RECORDING" (menu optional) and creates a window of the given
// outer size; the procedure sets the minimum tracking size to
// `minTrack` when it is non-zero, paints with BeginPaint/EndPaint and leaves
// the rest to DefWindowProcA.
void registerClass(const platform::MenuTemplate* menu = nullptr, POINT minTrack = {0, 0});
// While true, the procedure keeps system keys and characters from
// DefWindowProcA, so no menu opens for them.
void keepSystemKeys(bool keep);
// The class record registerClass uses, for RegisterClassExA itself.
WNDCLASSEXA classInfo();
HWND createWindow(int outerWidth = 533, int outerHeight = 584);

// The last PAINTSTRUCT a paint of the recording procedure got.
const PAINTSTRUCT& lastPaint();

// The program's menu bar: File, Molecule, and Help at the right.
platform::MenuTemplate sampleMenu();

// Fetches and dispatches what arrives until `done` holds; false after
// `seconds`.
bool pumpUntil(const std::function<bool()>& done, int seconds = 120);

}  // namespace recording
