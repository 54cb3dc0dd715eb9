// Qt input as our window messages: mouse buttons and modifiers as MK_ bits, points as
// lParam, and Qt keys as virtual-key codes.
#pragma once
#include <Qt>
#include <QGuiApplication>
#include <QPointF>

#include <utility>

#include "plat_window_gui.h"
#include "view.h"

inline WPARAM txButtonState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    WPARAM state = 0;
    if (buttons & Qt::LeftButton)
        state |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        state |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        state |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        state |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        state |= MK_CONTROL;
    return state;
}

inline LPARAM txPointOf(const QPointF& point)
{
    return MAKELPARAM(static_cast<int>(point.x()), static_cast<int>(point.y()));
}

inline UINT txButtonMessage(Qt::MouseButton button, bool down)
{
    switch (button) {
    case Qt::LeftButton: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case Qt::RightButton: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case Qt::MiddleButton: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default: return 0;
    }
}

// Virtual-key codes: letters and digits are their ASCII upper case; arrows, modifiers,
// editing keys and function keys map by table; 0 for any other key.
inline WPARAM txVirtualKey(int qtKey)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<WPARAM>(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return static_cast<WPARAM>(0x70 + (qtKey - Qt::Key_F1));
    static const std::pair<int, WPARAM> kKeys[] = {
        {Qt::Key_Left, 37},     {Qt::Key_Up, 38},      {Qt::Key_Right, 39},   {Qt::Key_Down, 40},
        {Qt::Key_Shift, 16},    {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},     {Qt::Key_Escape, 27},
        {Qt::Key_Return, 13},   {Qt::Key_Enter, 13},   {Qt::Key_Space, 32},   {Qt::Key_Delete, 46},
        {Qt::Key_Home, 36},     {Qt::Key_End, 35},     {Qt::Key_PageUp, 33},  {Qt::Key_PageDown, 34},
        {Qt::Key_Insert, 45},   {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},     {Qt::Key_Backtab, 9},
    };
    for (const auto& [qt, vk] : kKeys)
        if (qt == qtKey)
            return vk;
    return 0;
}

// A key with its keypad flag: the number pad's digits and signs have codes of their own
// (96 to 105, then multiply 106, add 107, subtract 109, decimal point 110, divide 111).
inline WPARAM txVirtualKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::KeypadModifier) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return static_cast<WPARAM>(96 + (qtKey - Qt::Key_0));
        static const std::pair<int, WPARAM> kPad[] = {
            {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},  {Qt::Key_Minus, 109},
            {Qt::Key_Period, 110},   {Qt::Key_Comma, 110}, {Qt::Key_Slash, 111},
        };
        for (const auto& [qt, vk] : kPad)
            if (qt == qtKey)
                return vk;
    }
    return txVirtualKey(qtKey);
}

// The Qt shape of a cursor a view asks for.
inline Qt::CursorShape txCursorShape(TxCursor cursor)
{
    switch (cursor) {
    case TxCursor::IBeam: return Qt::IBeamCursor;
    case TxCursor::LineZone: return Qt::PointingHandCursor;
    case TxCursor::NoEntry: return Qt::ForbiddenCursor;
    case TxCursor::Turn: return Qt::ClosedHandCursor;
    case TxCursor::Pan: return Qt::SizeAllCursor;
    case TxCursor::Zoom: return Qt::SizeVerCursor;
    case TxCursor::Band: return Qt::CrossCursor;
    case TxCursor::Pick: return Qt::PointingHandCursor;
    case TxCursor::Measure: return Qt::CrossCursor;
    case TxCursor::Arrow: break;
    }
    return Qt::ArrowCursor;
}

// A command or a click runs seeing Shift and Ctrl as they were held when the user gave it (a
// handler may act otherwise with Shift), and none held after it.
template <class Run>
void txRunWithHeldModifiers(Run&& run)
{
    const Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers();
    TxSetKeyModifiers(held & Qt::ShiftModifier, held & Qt::ControlModifier);
    run();
    TxSetKeyModifiers(false, false);
}
