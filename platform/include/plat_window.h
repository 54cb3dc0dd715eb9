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
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
// Input of native windows: keys carry the virtual-key code in wParam; mouse messages the
// MK_ button and modifier bits in wParam and the client point (x low word, y high word)
// in lParam; the wheel its delta (120 a notch) in the high word of wParam.
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
constexpr LPARAM MAKELPARAM(int low, int high)
{
    return static_cast<LPARAM>((static_cast<uint32_t>(high & 0xFFFF) << 16) | static_cast<uint32_t>(low & 0xFFFF));
}
// The signed client coordinates of a mouse message's lParam.
constexpr int GET_X_LPARAM(LPARAM l) { return static_cast<int16_t>(l & 0xFFFF); }
constexpr int GET_Y_LPARAM(LPARAM l) { return static_cast<int16_t>((l >> 16) & 0xFFFF); }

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

// A GUI back-end whose toolkit loop serves the calling thread instead of GetMessageW
// hooks the thread's queue: wake runs, on the posting thread, whenever a message, a quit
// request or a clock change lands; timerChanged runs when a timer of the thread's windows
// starts or restarts (its period) or stops (0). Both run with no lock of this layer held.
// Null removes the hooks.
struct PlatQueueHooks {
    std::function<void()> wake;
    std::function<void(HWND window, UINT_PTR id, UINT periodMs)> timerChanged;
};
PLAT_SHARED void platSetQueueHooks(const PlatQueueHooks* hooks);
// The back-end's own timer for (window, id) fired: the timer is due now, so its WM_TIMER
// comes with the next take that finds no posted message.
PLAT_SHARED void platMarkTimerDue(HWND window, UINT_PTR id);

// Headless back-end: hands every message queued for the window (all windows for null)
// to its handler, in posting order, on the calling thread. Returns the number delivered.
PLAT_SHARED int platPumpMessages(HWND window);
// Number of messages queued for the window and not yet delivered.
PLAT_SHARED int platPendingMessageCount(HWND window);
} // extern "C"
