// Windows and window messages: a window is a handle in an in-process registry with a
// handler; PostMessageW queues to it from any thread, SendMessageW delivers at once.
// The headless back-end (tests, batch mode) runs the queue with platPumpMessages.
#pragma once
#include <cstdint>
#include <functional>

#include "win_types.h"

// Opaque window handle: a registry key, never dereferenced, so a stale handle is harmless.
struct HWND__;
using HWND = HWND__*;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

// First number free for application messages.
constexpr UINT WM_USER = 0x0400;

using PlatWindowHandler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// Registers a window with its handler; null when no handler is given.
HWND platCreateWindow(PlatWindowHandler handler);
// Removes a window; its queued messages are dropped. FALSE for an unknown handle.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

// Queues a message for the window; FALSE when the handle names no window.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window's handler on the calling thread and returns its result (0 for an
// unknown handle). The handler runs without the registry locked, so it may post or send.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Headless back-end: hands every message queued for the window (all windows for null)
// to its handler, in posting order, on the calling thread. Returns the number delivered.
int platPumpMessages(HWND window);
// Number of messages queued for the window and not yet delivered.
int platPendingMessageCount(HWND window);
