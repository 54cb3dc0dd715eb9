// The key and mouse bindings of the 3D views: each message looked up by key or button and
// modifiers in process-wide tables, running a rotate, scroll or zoom operation.
#include "foundation/key_mouse_bind.h"

#include "foundation/shell_status.h"
#include "gui_view.h"

namespace {

constexpr int kNone = -1;
constexpr WPARAM kVkShift = 16, kVkControl = 17, kVkAlt = 18;
constexpr int kSlotCtrl = 1, kSlotShift = 2, kSlotAlt = 4;

// The key operation each wheel operation runs for a negative and a positive delta.
constexpr int kWheelPairs[3][2] = {{0, 2}, {10, 12}, {14, 15}};

// The opposite direction of key operations 0-15; fit, the switches and the fine display
// (16-19) have none.
constexpr int kOppositeKeyOp[16] = {2, 3, 0, 1, 5, 4, 7, 6, 9, 8, 12, 13, 10, 11, 15, 14};

struct KeyOp {
    enum Kind { Rotate, Scroll, Zoom } kind;
    int a, b;
};
// The main views' key operations 0-15.
constexpr KeyOp kKeyOps[16] = {
    {KeyOp::Rotate, -10, 0}, {KeyOp::Rotate, 0, 10},  {KeyOp::Rotate, 10, 0},  {KeyOp::Rotate, 0, -10},
    {KeyOp::Rotate, -10, 0}, {KeyOp::Rotate, 10, 0},  {KeyOp::Rotate, -10, 0}, {KeyOp::Rotate, 10, 0},
    {KeyOp::Rotate, 0, -10}, {KeyOp::Rotate, 0, 10},  {KeyOp::Scroll, 0, -1},  {KeyOp::Scroll, 1, 0},
    {KeyOp::Scroll, 0, 1},   {KeyOp::Scroll, -1, 0},  {KeyOp::Zoom, 12, 0},    {KeyOp::Zoom, 8, 0},
};

int buttonCode(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: return 1;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: return 2;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return 4;
    default: return 0;
    }
}

bool isButtonDown(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_MBUTTONDOWN || message == WM_RBUTTONDOWN;
}

// The cursor of each mouse operation while its drag goes on: turn, pan, zoom, area band; the
// others keep the arrow.
TxCursor operationCursor(int op)
{
    constexpr TxCursor kDragCursors[4] = {TxCursor::Turn, TxCursor::Pan, TxCursor::Zoom, TxCursor::Band};
    return op >= 0 && op < 4 ? kDragCursors[op] : TxCursor::Arrow;
}

// Message-flag bits of a pick tool: the refusal, measuring, a point pick and the tool's kind.
constexpr long kPickBits = 0x3FF00FF;
constexpr long kPickMeasuring = 0x100000;
constexpr long kHoverOnly = 0x100; // the engine highlights what lies under the point, picks nothing
// The main views; the others (previews, overlays) never show the no-entry cursor.
constexpr long kMainViews = 6;

} // namespace

CTxKeyMouseBind* CTxKeyMouseBind::m_pCurrent = nullptr;

TxBindTables TxBindTables::Defaults()
{
    TxBindTables t;
    for (auto& row : t.keys)
        row.fill(kNone);
    for (auto* table : {&t.press, &t.drag})
        for (auto& row : *table)
            row.fill(kNone);
    for (auto& row : t.dragParams)
        row.fill(0);
    // key, then none, Ctrl, Shift
    const int keys[6][4] = {{38, 10, 0, kNone}, {39, 11, 1, 17}, {40, 12, 2, 16},
                            {37, 13, 3, 18},    {83, 14, kNone, 15}, {70, 19, kNone, kNone}};
    for (int row = 0; row < 6; ++row) {
        t.keys[row][0] = keys[row][0];
        t.keys[row][1 + 0] = keys[row][1];
        t.keys[row][1 + kSlotCtrl] = keys[row][2];
        t.keys[row][1 + kSlotShift] = keys[row][3];
    }
    t.press[1][0] = 4;
    t.press[4][0] = 6;
    t.press[4][kSlotCtrl] = 7;
    t.press[4][kSlotShift] = 8;
    t.press[4][kSlotCtrl | kSlotShift] = 9;
    t.drag[1][0] = 3;
    t.drag[1][kSlotCtrl] = 0;
    t.drag[1][kSlotCtrl | kSlotShift] = 2;
    t.drag[4][0] = 1;
    t.drag[kWheelRow][0] = 1;
    t.drag[kWheelRow][kSlotCtrl] = 2;
    return t;
}

TxBindTables& CTxKeyMouseBind::Tables()
{
    static TxBindTables tables = TxBindTables::Defaults();
    return tables;
}

CTxKeyMouseBind::CTxKeyMouseBind() = default;

int CTxKeyMouseBind::ModifierSlot(WPARAM mouseState) const
{
    int slot = m_keySlot & kSlotAlt;
    if (mouseState & MK_CONTROL)
        slot |= kSlotCtrl;
    if (mouseState & MK_SHIFT)
        slot |= kSlotShift;
    return slot;
}

long CTxKeyMouseBind::HandleMessage(HWND view, UINT message, WPARAM wParam, LPARAM lParam, HWND mainWnd,
                                    long flags, long viewNo)
{
    m_view = view;
    m_main = mainWnd;
    m_flags = flags;
    m_viewNo = viewNo;
    long result = -1;
    if (message == WM_KEYDOWN || message == WM_KEYUP)
        result = OnKey(message, wParam);
    else if (buttonCode(message))
        result = OnButton(message, wParam, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    else if (message == WM_MOUSEMOVE)
        result = OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    else if (message == WM_MOUSEWHEEL)
        result = OnWheel(wParam);
    m_viewNo = -1;
    return result;
}

long CTxKeyMouseBind::OnKey(UINT message, WPARAM key)
{
    const int bit = key == kVkControl ? kSlotCtrl : key == kVkShift ? kSlotShift : key == kVkAlt ? kSlotAlt : 0;
    if (bit) {
        m_keySlot = message == WM_KEYDOWN ? (m_keySlot | bit) : (m_keySlot & ~bit);
        return kShellFailed;
    }
    if (message != WM_KEYDOWN)
        return kShellFailed;
    for (const auto& row : Tables().keys)
        if (row[0] == static_cast<int32_t>(key) && row[1 + m_keySlot] != kNone)
            return KeyOperation(row[1 + m_keySlot], false);
    return kShellFailed;
}

long CTxKeyMouseBind::KeyOperation(int op, bool reverse)
{
    if (op < 0 || op > 19)
        return kShellFailed;
    return ViewOperation(reverse && op < 16 ? kOppositeKeyOp[op] : op);
}

long CTxKeyMouseBind::ViewOperation(int)
{
    return kShellFailed;
}

long CTxKeyMouseBind::MouseOperation(int, int, int, int, int)
{
    return kShellFailed;
}

long CKeyMouseBind::ViewOperation(int op)
{
    if (op >= 0 && op < 16) {
        const KeyOp& k = kKeyOps[op];
        switch (k.kind) {
        case KeyOp::Rotate:
            return (m_flags & kBindRotateLocked) ? kShellFailed : guiRotateKeyTxView(m_viewNo, k.a, k.b);
        case KeyOp::Scroll:
            return (m_flags & kBindScrollLocked) ? kShellFailed : guiScrollKeyTxView(m_viewNo, k.a, k.b);
        case KeyOp::Zoom: return (m_flags & kBindZoomLocked) ? kShellFailed : guiZoomKeyTxView(m_viewNo, k.a);
        }
    }
    switch (op) {
    case 16: return (m_flags & (kBindScrollLocked | kBindZoomLocked)) ? kShellFailed : guiZoomKeyTxView(m_viewNo, 0);
    case 17:
    case 18: {
        if (m_flags & kBindSwitchLocked)
            return kShellFailed;
        const long plane = guiSwitchTxView(m_viewNo, op == 18 ? 1 : 0);
        if (plane > 13 && m_main)
            SendMessageW(m_main, UM_VIEW_SWITCHED, 0, plane);
        return plane < 0 ? kShellFailed : 0;
    }
    case 19: PostMessageW(m_view, UM_VIEW_TOGGLE_FINE, 0, 0); return 0;
    default: return kShellFailed;
    }
}

long CTxKeyMouseBind::OnButton(UINT message, WPARAM wParam, int x, int y)
{
    const int button = buttonCode(message);
    if (isButtonDown(message)) {
        m_button = button;
        m_phase = 2;
        m_moved = false;
        m_lastX = m_pressX = x;
        m_lastY = m_pressY = y;
        m_pressSlot = ModifierSlot(wParam);
        const int op = Tables().press[button][m_pressSlot];
        const long result = op == kNone ? kShellFailed : MouseOperation(op, 2, x, y, 0);
        if (const int drag = Tables().drag[button][m_pressSlot]; drag != kNone && !(m_flags & kBindPickModeMask))
            SetCursor(operationCursor(drag));
        return result;
    }
    if (button != m_button)
        return kShellFailed;
    m_button = 0;
    m_phase = -1;
    if (!(m_flags & kBindPickModeMask))
        SetCursor(TxCursor::Arrow);
    if (m_moved) {
        const int op = Tables().drag[button][m_pressSlot];
        return op == kNone ? kShellFailed : MouseOperation(op, -1, x, y, Tables().dragParams[button][m_pressSlot]);
    }
    // a release without motion is a click: the press operation once more
    const int op = Tables().press[button][m_pressSlot];
    return op == kNone ? kShellFailed : MouseOperation(op, -1, x, y, 0);
}

void CTxKeyMouseBind::SetCursor(TxCursor cursor)
{
    m_cursor = cursor;
    if (m_view)
        TxSetWindowCursor(m_view, cursor);
}

long CTxKeyMouseBind::OnHover(int, int) { return kShellFailed; }

long CTxKeyMouseBind::OnMove(int x, int y)
{
    if (!m_button)
        return OnHover(x, y);
    const int op = Tables().drag[m_button][m_pressSlot];
    if (op == kNone)
        return kShellFailed;
    if (x == m_lastX && y == m_lastY)
        return 0;
    m_phase = m_phase == 2 ? 1 : 0;
    m_moved = true;
    return MouseOperation(op, m_phase, x, y, Tables().dragParams[m_button][m_pressSlot]);
}

long CTxKeyMouseBind::OnWheel(WPARAM wParam)
{
    const int slot = ModifierSlot(wParam);
    const int wheelOp = Tables().drag[TxBindTables::kWheelRow][slot];
    if (wheelOp < 0 || wheelOp > 2)
        return kShellFailed;
    const int delta = static_cast<int16_t>(HIWORD(wParam));
    if (delta == 0)
        return 0;
    const bool reverse = (Tables().dragParams[TxBindTables::kWheelRow][slot] & 1) != 0;
    return KeyOperation(kWheelPairs[wheelOp][delta < 0 ? 0 : 1], reverse);
}

long CKeyMouseBind::MouseOperation(int op, int phase, int x, int y, int parameter)
{
    const bool reverse = (parameter & 1) != 0;
    int dx = x - m_lastX, dy = y - m_lastY;
    if (reverse) {
        dx = -dx;
        dy = -dy;
    }
    const bool drag = op <= 3;
    if (drag && (phase == 2 || (phase == -1 && !m_moved)))
        return 0;
    if (drag) {
        m_lastX = x;
        m_lastY = y;
    }
    const bool click = phase == -1 && !m_moved;
    const bool pickMode = (m_flags & kBindPickModeMask) != 0;
    switch (op) {
    case 0: return (m_flags & kBindRotateLocked) ? kShellFailed : guiRotateTxView(m_viewNo, phase, dx, dy);
    case 1: return (m_flags & kBindScrollLocked) ? kShellFailed : guiScrollTxView(m_viewNo, phase, dx, dy);
    case 2: return (m_flags & kBindZoomLocked) ? kShellFailed : guiZoomTxView(m_viewNo, phase, 0, dy);
    case 3: return (m_flags & (kBindScrollLocked | kBindZoomLocked)) ? kShellFailed : RubberBand(phase, x, y);
    case 4: {
        if (!click || !pickMode || (m_flags & kBindPickRefused))
            return 0;
        const long hit = guiPickTxView(m_viewNo, m_flags, x, y);
        if (hit != 0)
            PostMessageW(m_main ? m_main : m_view, UM_VIEW_PICKED, static_cast<WPARAM>(m_flags), hit);
        return hit;
    }
    case 5: return phase == 2 ? 0 : kShellFailed;
    case 6:
        if (click && pickMode)
            PostMessageW(m_main, UM_VIEW_PICK_OTHER, 0, 0);
        return 0;
    case 7: return click ? SolidTypeClick(1) : 0;
    case 9: return click ? (SolidTypeClick(2), 0) : 0;
    case 8:
        if (click)
            PostMessageW(m_view, UM_VIEW_TOGGLE_SHADE, 0, 0);
        return 0;
    case 10:
        return m_bHoverPick && pickMode && phase != 2 ? guiPickTxView(m_viewNo, m_flags + kHoverOnly, x, y) : 0;
    default: return kShellFailed;
    }
}

// With a pick tool on, the mouse over the view shows the tool's cursor and highlights what a
// click would pick; a view that refuses its operations shows the no-entry cursor.
long CKeyMouseBind::OnHover(int x, int y)
{
    const bool toolOn = (m_flags & kBindPickModeMask) != 0;
    if (toolOn) {
        m_pickBits = m_flags & kPickBits;
        SetCursor(PickCursor());
        return Tables().drag[0][m_pressSlot] == kNone ? MouseOperation(10, m_phase, x, y, 0) : kShellFailed;
    }
    SetCursor(IdleCursor());
    return kShellFailed;
}

TxCursor CKeyMouseBind::PickCursor() const
{
    if (m_pickBits & kBindPickRefused)
        return TxCursor::NoEntry;
    return (m_pickBits & kPickMeasuring) ? TxCursor::Measure : TxCursor::Pick;
}

TxCursor CKeyMouseBind::IdleCursor() const
{
    return (m_flags & kBindLocks) && m_viewNo >= 0 && m_viewNo < kMainViews ? TxCursor::NoEntry : TxCursor::Arrow;
}

// The band starts at the press, follows the mouse and zooms the view to itself at the release.
long CKeyMouseBind::RubberBand(int phase, int x, int y)
{
    if (phase == 1)
        return guiBeginRubberBandTxView(m_viewNo, m_pressX, m_pressY);
    if (phase == 0)
        return guiDrawRubberBandTxView(m_viewNo, x, y);
    AreaZoom(m_viewNo, m_view, x, y);
    return 0;
}

void CKeyMouseBind::AreaZoom(long viewNo, HWND view, int x, int y)
{
    guiAreaZoomTxView(viewNo, x, y);
    guiEndRubberBandTxView(viewNo);
    PostMessageW(view, WM_PAINT, 0, 0);
}

// Posted, so that the view's mouse handling is over before the owner reads the band.
void CModelCompKeyMouseBind::AreaZoom(long viewNo, HWND view, int x, int y)
{
    if (!m_bAreaPick) {
        CKeyMouseBind::AreaZoom(viewNo, view, x, y);
        return;
    }
    guiDrawRubberBandTxView(viewNo, x, y);
    PostMessageW(m_owner, UM_MODELCOMP_AREA, static_cast<WPARAM>(viewNo), 0);
}

// One draw of the view in another solid type, then back to the normal one.
long CKeyMouseBind::SolidTypeClick(long type)
{
    guiSetSolidTypeView(m_viewNo, type);
    guiDrawTxView(m_viewNo);
    guiSetSolidTypeView(m_viewNo, 0);
    return kShellFailed;
}
