// The thread's message queue: posted messages, input from the window system,
// messages to send before the next fetch returns, the quit flag, and paint
// messages made from the windows' update regions.
#pragma once

#include "platform/api/win32_types.h"

namespace platform::window {

// An input message (window_input.h reports them). `character` is what the
// key produces, 0 for none. Input for a disabled window is dropped when it
// would be fetched. An auto-repeated key-down joins the same key's repeat
// still waiting at the end of the queue.
void postInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, unsigned character = 0);

// A message for the procedure, sent the next time a fetch runs, before any
// queued message, and never returned to the caller: the window system's own
// event handlers never call the procedure. The second form sends a pointer
// to a copy of `rect` as lParam.
void sendOnNextFetch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void sendOnNextFetch(HWND window, UINT message, WPARAM wParam, const RECT& rect);
void deliverSentMessages();

// Thread-wide state back to empty.
void resetQueue();

// Fetch used by GetMessageA, PeekMessageA and the modal loops.
bool fetchMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, bool remove, bool wait);

// For tests that drive a loop and check how it fetches: whether the fetch now
// running may wait (GetMessageA, the modal loops) or only looks (PeekMessageA),
// and how many messages fetches have removed so far, paints included.
bool currentFetchMayWait();
long fetchedMessageCount();

}  // namespace platform::window
