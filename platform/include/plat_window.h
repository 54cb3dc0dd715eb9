// Windows and window messages: a window is a handle in an in-process registry with a
// handler and an owner thread (the thread that created it). Each thread that owns windows
// has one message queue: PostMessageW queues to it from any thread, the owner takes the
// messages with GetMessageW/PeekMessageW and hands them on with DispatchMessageW.
// SendMessageW calls the handler at once. Tests without a message loop run the queue
// with platPumpMessages.
// One process has one registry even though several shared libraries carry a copy of this
// layer: the functions below keep default visibility and C linkage, and every program
// exports them (cmake/platform_shared_symbols.list), so the dynamic linker binds the
// engine's posts to the program's registry.
#pragma once
#include <cstdint>
#include <functional>

#include "win_types.h"

// Opaque window handle: a registry key, never dereferenced, so a stale handle is harmless.
struct HWND__;
using HWND = HWND__*;

struct POINT {
    LONG x;
    LONG y;
};

// One queued message as GetMessageW and PeekMessageW hand it out.
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
// First number free for application messages.
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

// PeekMessageW: leave the message queued or take it off.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

using UINT_PTR = uintptr_t;

// What WM_CREATE carries in lParam.
struct CREATESTRUCTW {
    void* lpCreateParams;
    HWND hwndParent;
    const wchar_t* lpszName;
};
using LPCREATESTRUCT = CREATESTRUCTW*;

using PlatWindowHandler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

#define PLAT_SHARED __attribute__((visibility("default")))

extern "C" {
// Registers a window with its handler, owned by the calling thread; null when no handler
// is given. Handles count up and are never reused, so a stale handle names no window.
PLAT_SHARED HWND platCreateWindow(PlatWindowHandler handler);
// Sends WM_DESTROY to the window, then removes it; its queued messages and timers are
// dropped. FALSE for an unknown handle.
PLAT_SHARED BOOL DestroyWindow(HWND window);
PLAT_SHARED BOOL IsWindow(HWND window);

// Queues a message for the window; FALSE when the handle names no window.
PLAT_SHARED BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window's handler on the calling thread and returns its result (0 for an
// unknown handle). The handler runs without the registry locked, so it may post or send.
PLAT_SHARED LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Takes the next message for the calling thread: posted messages first (in posting
// order), then WM_QUIT once PostQuitMessage was called, then one WM_TIMER per due timer,
// then runs the thread's idle handler, then waits. A null window takes every window's
// messages; a range of 0, 0 takes every message. FALSE when the message is WM_QUIT,
// -1 when msg is null.
PLAT_SHARED BOOL GetMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax);
// Like GetMessageW without idle handler and without waiting: FALSE when nothing matches
// (or msg is null).
// PM_REMOVE takes the message off the queue, PM_NOREMOVE leaves it there.
PLAT_SHARED BOOL PeekMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMsg);
// Calls the handler of msg->hwnd with the message; 0 for an unknown window.
PLAT_SHARED LRESULT DispatchMessageW(const MSG* msg);
// Makes the calling thread's GetMessageW return FALSE with WM_QUIT, wParam = exitCode,
// once the messages posted before it are taken.
PLAT_SHARED void PostQuitMessage(int exitCode);

// Idle handler of the calling thread's queue: GetMessageW calls it with 0, 1, 2, ... when
// nothing is queued or due, while it returns TRUE and nothing arrives, then waits.
using PlatIdleHandler = std::function<BOOL(LONG idleCount)>;
PLAT_SHARED void platSetIdleHandler(PlatIdleHandler handler);

// Timer procedures are not supported: timers always post WM_TIMER with wParam = id.
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
// Starts or restarts the window's timer `id`: WM_TIMER every `elapseMs` on the layer's
// clock. A late timer fires once, never to catch up. Returns id, 0 for an unknown window
// or id 0.
PLAT_SHARED UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
// Stops the timer; its WM_TIMER is no longer generated. FALSE when it does not exist.
PLAT_SHARED BOOL KillTimer(HWND window, UINT_PTR id);

// Headless back-end: hands every message queued for the window (all windows for null)
// to its handler, in posting order, on the calling thread. Returns the number delivered.
PLAT_SHARED int platPumpMessages(HWND window);
// Number of messages queued for the window and not yet delivered.
PLAT_SHARED int platPendingMessageCount(HWND window);
} // extern "C"
