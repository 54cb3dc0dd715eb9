// The key and mouse bindings of the 3D views: every key and mouse message of a view is
// looked up in process-wide tables (by key or button and the modifier slot Ctrl 1 +
// Shift 2 + Alt 4) and runs a view operation: rotate, scroll or zoom by keys, drags or
// the wheel, view switching, picking. The tables start with their defaults.
#pragma once
#include <array>
#include <cstdint>

#include "foundation/user_messages.h"
#include "plat_window_gui.h"
#include "view.h"

// Message-flag bits a view hands over with each message.
constexpr long kBindPickRefused = 0x10;
constexpr long kBindPickModeMask = 0x3FF0000;
constexpr long kBindRotateLocked = 0x10000000;
constexpr long kBindScrollLocked = 0x20000000;
constexpr long kBindZoomLocked = 0x40000000;
constexpr long kBindSwitchLocked = static_cast<long>(0x80000000u);
constexpr long kBindLocks = kBindRotateLocked | kBindScrollLocked | kBindZoomLocked | kBindSwitchLocked;

// Messages the bindings post.
constexpr UINT UM_VIEW_SWITCHED = 2065;
constexpr UINT UM_VIEW_PICKED = 3124;
constexpr UINT UM_VIEW_PICK_OTHER = 3125;
constexpr UINT UM_VIEW_TOGGLE_FINE = 3126;
constexpr UINT UM_VIEW_TOGGLE_SHADE = 3127;

struct TxBindTables {
    static constexpr int kKeyRows = 20;
    static constexpr int kButtons = 16;
    static constexpr int kSlots = 8;
    static constexpr int kWheelRow = 8;
    // per row: the virtual-key code, then the key operation of each modifier slot
    std::array<std::array<int32_t, 1 + kSlots>, kKeyRows> keys;
    std::array<std::array<int32_t, kSlots>, kButtons> press;
    std::array<std::array<int32_t, kSlots>, kButtons> drag;
    std::array<std::array<int32_t, kSlots>, kButtons> dragParams;

    static TxBindTables Defaults();
};

// The dispatch every view's bindings share: the tables are looked up by key or button and the
// modifier slot, and the bound operation is run. Key operations run the view operation of the
// same number (a reversed one its opposite); what a view operation or a mouse operation does is
// the view's own, so the base does nothing with either.
class CTxKeyMouseBind {
public:
    CTxKeyMouseBind();
    virtual ~CTxKeyMouseBind() = default;

    // Handles a view's message: the operation's result, or -1 when the message is not
    // bound (the view then handles it as usual).
    long HandleMessage(HWND view, UINT message, WPARAM wParam, LPARAM lParam, HWND mainWnd, long flags, long viewNo);

    // The process-wide tables every bindings object uses.
    static TxBindTables& Tables();
    // The bindings the views use now.
    static CTxKeyMouseBind* m_pCurrent;

protected:
    // A key operation (0-19): the view operation of that number, or with reverse that of the
    // opposite direction.
    long KeyOperation(int op, bool reverse);
    virtual long ViewOperation(int op);
    // phase: 2 pressed, 1 the first movement, 0 moving, -1 released.
    virtual long MouseOperation(int op, int phase, int x, int y, int parameter);
    // The mouse moved over the view with no button held.
    virtual long OnHover(int x, int y);
    // The cursor the view shows from this message on.
    void SetCursor(TxCursor cursor);

    long m_viewNo = -1;
    long m_flags = 0;
    HWND m_view = nullptr;
    HWND m_main = nullptr;
    int m_phase = -1; // 2 pressed, 1 beginning, 0 moving, -1 released
    bool m_moved = false;
    int m_lastX = 0, m_lastY = 0;
    int m_pressX = 0, m_pressY = 0;
    int m_pressSlot = 0; // the modifier slot the held button was pressed with

private:
    long OnButton(UINT message, WPARAM wParam, int x, int y);
    long OnMove(int x, int y);
    long OnWheel(WPARAM wParam);
    long OnKey(UINT message, WPARAM key);
    int ModifierSlot(WPARAM mouseState) const;

    int m_button = 0; // 0 none, 1 left, 2 middle, 4 right
    TxCursor m_cursor = TxCursor::Arrow;
    // keyboard modifiers as their key messages left them: Ctrl 1, Shift 2, Alt 4
    int m_keySlot = 0;
};

// The main 3D views' bindings: the turns, scrolls and zooms by steps and by drags, the area
// zoom, the view switches, picking and the one-off display modes. While a pick tool is on, the
// mouse moving over a view highlights what a click would pick (the hover pick, on by default).
class CKeyMouseBind : public CTxKeyMouseBind {
public:
    void SetHoverPick(bool enabled) { m_bHoverPick = enabled; }
    bool HoverPick() const { return m_bHoverPick; }

protected:
    long OnHover(int x, int y) override;
    long ViewOperation(int op) override;
    long MouseOperation(int op, int phase, int x, int y, int parameter) override;
    // The rubber band released at (x, y) in view viewNo: the view zooms to it.
    virtual void AreaZoom(long viewNo, HWND view, int x, int y);

private:
    long RubberBand(int phase, int x, int y);
    long SolidTypeClick(long type);
    TxCursor PickCursor() const;
    // The arrow, or the no-entry cursor over a main view that refuses its operations.
    TxCursor IdleCursor() const;

    bool m_bHoverPick = true;
    long m_pickBits = 0; // the pick tool's bits of the message flags
};

// The views' binding while the model comparison is open: with its area pick on, a rubber
// band does not zoom; it tells the owner which view it was drawn in and is left on for the
// owner to read (the owner ends it).
class CModelCompKeyMouseBind : public CKeyMouseBind {
public:
    explicit CModelCompKeyMouseBind(HWND owner) : m_owner(owner) {}
    void SetAreaPick(bool on) { m_bAreaPick = on; }
    bool AreaPick() const { return m_bAreaPick; }

protected:
    void AreaZoom(long viewNo, HWND view, int x, int y) override;

private:
    HWND m_owner;
    bool m_bAreaPick = false;
};
