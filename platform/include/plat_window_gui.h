// What the window layer adds for a GUI back-end and for native windows: the hooks a
// toolkit's event loop sets on the GUI thread's queue, and the window messages of paint,
// size, keys and mouse.
#pragma once
#include <cstdint>
#include <functional>

#include "plat_window.h"

constexpr UINT WM_SIZE = 0x0005;
// WM_SIZE's wParam for a top-level window.
constexpr WPARAM SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2;
constexpr UINT WM_PAINT = 0x000F;
// A native window's frame became active (wParam TRUE) or inactive (FALSE).
constexpr UINT WM_NCACTIVATE = 0x0086;

// Input of native windows: keys carry the virtual-key code in wParam; mouse messages the
// MK_ button and modifier bits in wParam and the client point (x low word, y high word)
// in lParam; the wheel its delta (120 a notch) in the high word of wParam.
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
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

extern "C" {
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
} // extern "C"
