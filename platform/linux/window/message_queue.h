// The thread's message queue: posted messages, input from the event source,
// messages the source asks to have sent, the quit flag, and paint messages
// made from the windows' update regions.
#pragma once

#include "platform/linux/win32_types.h"

namespace platform::window {

// Key messages' lParam bits.
constexpr LPARAM kKeyRepeatCount = 0xFFFF;
constexpr LPARAM kKeyExtended = 1 << 24;
constexpr LPARAM kKeyAltDown = 1 << 29;
constexpr LPARAM kKeyWasDown = 1 << 30;
constexpr LPARAM kKeyReleased = LPARAM(1) << 31;

// Mouse messages' wParam bits.
constexpr WPARAM kMouseLeft = 0x0001;
constexpr WPARAM kMouseRight = 0x0002;
constexpr WPARAM kMouseShift = 0x0004;
constexpr WPARAM kMouseControl = 0x0008;

// An input message from the source. `character` is what the key produces,
// 0 for none; TranslateMessage turns it into WM_CHAR or WM_SYSCHAR. Input
// for a disabled window is dropped when it would be fetched. An auto-repeated
// key-down joins the same key's repeat still waiting at the end of the queue.
void postInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, unsigned character = 0);

// A message the source wants sent to the procedure. It is delivered the next
// time a fetch runs, before any queued message, and never returned to the
// caller; the source's own event handlers never call the procedure.
void sendFromSource(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void deliverSentMessages();

// The source reports a new client size; the model then sends WM_SIZING (only
// when the user drags the frame) and WM_SIZE, with `sizeType` as WM_SIZE's
// wParam. Nothing is sent when the size did not change.
void clientResized(HWND window, int width, int height, UINT sizeType, bool userSizing);

// True when a fetch now would return something.
bool hasPendingWork();

// Thread-wide state back to empty.
void resetQueue();

// Fetch used by GetMessageA, PeekMessageA and the modal loops.
bool fetchMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, bool remove, bool wait);

// Key state as the fetched messages left it.
bool keyHeld(UINT virtualKey);
// True when the Alt key-up fetched last followed Alt's own key-down with no
// other key or button in between.
bool altReleasedAlone();
// The character the source gave (0 for none) for the key-down that a fetch
// removed last; false when `msg` is not that message.
bool characterOfFetchedKey(const MSG& msg, unsigned* character);
// What a key produces on a US keyboard when the source said nothing.
unsigned characterForVirtualKey(UINT virtualKey, bool shift);

}  // namespace platform::window
