// The thread's queue: posting, input, sent messages, paints and the fetch with its filters.
#include "platform/model/message_queue.h"
#include "platform/model/window_input.h"

#include <algorithm>
#include <deque>

#include "platform/api/win32_functions.h"
#include "platform/model/keyboard_translation.h"
#include "platform/model/picture_description.h"
#include "platform/model/window_records.h"
#include "platform/model/window_system.h"

namespace platform::window {
namespace {

struct InputMessage {
    MSG msg;
    unsigned character;
};

struct SentMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool lParamIsRect;
    RECT rect;
};

struct Queue {
    std::deque<MSG> posted;
    std::deque<InputMessage> input;
    std::deque<SentMessage> sent;
    bool quitPosted = false;
    int quitCode = 0;
    bool fetchMayWait = false;
    long fetched = 0;
};

Queue& queue()
{
    static Queue instance;
    return instance;
}

bool passesFilter(const MSG& msg, HWND window, UINT filterMin, UINT filterMax)
{
    if (window && msg.hwnd != window)
        return false;
    if (filterMin == 0 && filterMax == 0)
        return true;
    return msg.message >= filterMin && msg.message <= filterMax;
}

bool inRange(UINT message, UINT filterMin, UINT filterMax)
{
    return (filterMin == 0 && filterMax == 0) || (message >= filterMin && message <= filterMax);
}

// A disabled window takes no input; the user's keys and clicks are lost.
bool deliverable(const InputMessage& entry)
{
    const HWND__* w = liveWindow(entry.msg.hwnd);
    return w && w->enabled;
}

HWND windowNeedingPaint(HWND filter)
{
    for (HWND w : liveWindows()) {
        if (w->visible && w->invalid && (!filter || filter == w))
            return w;
    }
    return nullptr;
}

bool takePosted(MSG* out, HWND window, UINT filterMin, UINT filterMax, bool remove)
{
    Queue& q = queue();
    for (auto it = q.posted.begin(); it != q.posted.end();) {
        if (it->hwnd && !liveWindow(it->hwnd)) {
            it = q.posted.erase(it);
            continue;
        }
        if (passesFilter(*it, window, filterMin, filterMax)) {
            *out = *it;
            if (remove)
                q.posted.erase(it);
            return true;
        }
        ++it;
    }
    return false;
}

bool takeInput(MSG* out, HWND window, UINT filterMin, UINT filterMax, bool remove)
{
    Queue& q = queue();
    for (auto it = q.input.begin(); it != q.input.end();) {
        if (!deliverable(*it)) {
            it = q.input.erase(it);
            continue;
        }
        if (passesFilter(it->msg, window, filterMin, filterMax)) {
            *out = it->msg;
            if (remove) {
                noteFetchedInput(it->msg, it->character);
                q.input.erase(it);
            }
            return true;
        }
        ++it;
    }
    return false;
}

// Win32's order: posted messages, input, the quit message, then paints.
bool takeQueued(MSG* out, HWND window, UINT filterMin, UINT filterMax, bool remove)
{
    Queue& q = queue();
    if (takePosted(out, window, filterMin, filterMax, remove))
        return true;
    if (takeInput(out, window, filterMin, filterMax, remove))
        return true;
    if (q.quitPosted && inRange(WM_QUIT, filterMin, filterMax)) {
        *out = MSG{nullptr, WM_QUIT, WPARAM(q.quitCode), 0, timeGetTime(), {0, 0}};
        if (remove)
            q.quitPosted = false;
        return true;
    }
    if (inRange(WM_PAINT, filterMin, filterMax)) {
        // A paint message stays until the window is validated.
        if (HWND w = windowNeedingPaint(window)) {
            *out = MSG{w, WM_PAINT, 0, 0, timeGetTime(), {0, 0}};
            return true;
        }
    }
    return false;
}

// Win32 lets no auto-repeats pile up: one the program has not fetched yet
// takes in the next, whose count it adds to its own (lParam bits 0-15), so
// the key-up is never more than one message behind.
bool mergeAutoRepeat(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if ((message != WM_KEYDOWN && message != WM_SYSKEYDOWN) || !(lParam & kKeyWasDown))
        return false;
    Queue& q = queue();
    if (q.input.empty())
        return false;
    MSG& last = q.input.back().msg;
    if (last.hwnd != window || last.message != message || last.wParam != wParam ||
        !(last.lParam & kKeyWasDown))
        return false;
    const LPARAM count =
        std::min<LPARAM>(kKeyRepeatCount, (last.lParam & kKeyRepeatCount) +
                                              std::max<LPARAM>(1, lParam & kKeyRepeatCount));
    last.lParam = (last.lParam & ~kKeyRepeatCount) | count;
    last.time = timeGetTime();
    return true;
}

}  // namespace

void postInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, unsigned character)
{
    if (!liveWindow(window))
        return;
    if (mergeAutoRepeat(window, message, wParam, lParam))
        return;
    queue().input.push_back(
        {MSG{window, message, wParam, lParam, timeGetTime(), {0, 0}}, character});
}

void sendOnNextFetch(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    queue().sent.push_back({window, message, wParam, lParam, false, {}});
}

void sendOnNextFetch(HWND window, UINT message, WPARAM wParam, const RECT& rect)
{
    queue().sent.push_back({window, message, wParam, 0, true, rect});
}

void deliverSentMessages()
{
    Queue& q = queue();
    while (!q.sent.empty()) {
        SentMessage m = q.sent.front();
        q.sent.pop_front();
        SendMessageA(m.window, m.message, m.wParam,
                     m.lParamIsRect ? reinterpret_cast<LPARAM>(&m.rect) : m.lParam);
    }
}

void resetQueue()
{
    queue() = Queue();
}

bool fetchMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, bool remove, bool wait)
{
    queue().fetchMayWait = wait;
    if (wait)
        notePictureFetch(true, false);
    for (;;) {
        windowSystem().poll();
        deliverSentMessages();
        if (takeQueued(msg, window, filterMin, filterMax, remove)) {
            if (remove)
                ++queue().fetched;
            if (!wait)
                notePictureFetch(false, true);
            return true;
        }
        if (!wait) {
            notePictureFetch(false, false);
            return false;
        }
        windowSystem().wait();
    }
}

bool currentFetchMayWait()
{
    return queue().fetchMayWait;
}

long fetchedMessageCount()
{
    return queue().fetched;
}

}  // namespace platform::window

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    using namespace platform::window;
    if (window && !liveWindow(window))
        return FALSE;
    queue().posted.push_back(MSG{window, message, wParam, lParam, timeGetTime(), {0, 0}});
    return TRUE;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND__* w = platform::window::liveWindow(window);
    if (!w || !w->procedure)
        return 0;
    return w->procedure(window, message, wParam, lParam);
}

void PostQuitMessage(int exitCode)
{
    auto& q = platform::window::queue();
    q.quitPosted = true;
    q.quitCode = exitCode;
}

BOOL GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax)
{
    if (!msg)
        return -1;
    platform::window::fetchMessage(msg, window, filterMin, filterMax, true, true);
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMsg)
{
    if (!msg)
        return FALSE;
    return platform::window::fetchMessage(msg, window, filterMin, filterMax,
                                          (removeMsg & PM_REMOVE) != 0, false)
               ? TRUE
               : FALSE;
}

LRESULT DispatchMessageA(const MSG* msg)
{
    if (!msg || !platform::window::liveWindow(msg->hwnd))
        return 0;
    return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
