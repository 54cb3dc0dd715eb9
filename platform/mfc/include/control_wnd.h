// The child controls of dialogs and toolbars: a window with a control id, an owner, a
// style, a place in its parent and an enabled and a shown state. Headless a control keeps
// this state and tests play the user through its operations; a GUI back-end mirrors it on
// a toolkit widget and calls the same operations for what the user does there.
#pragma once
#include <string>

#include "frame_wnd.h"
#include "plat_window_gui.h"

constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr WPARAM SC_CONTEXTHELP = 0xF180;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;

struct CRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const CRect&) const = default;
};

class CControlWnd : public TxDynamic<CControlWnd, CWnd, "CControlWnd"> {
public:
    // A child of parent with a handle; FALSE when the handle cannot be made.
    virtual BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    // Sends WM_ENABLE when the state changes; the previous state as the platform gives it
    // (nonzero when the window was disabled).
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const { return m_bEnabled; }
    void ShowWindow(BOOL show) { m_bVisible = show; }
    BOOL IsWindowVisible() const { return m_bVisible; }

    UINT GetDlgCtrlID() const { return m_nId; }
    CWnd* GetOwner() const { return m_pOwner; }
    void SetOwner(CWnd* owner) { m_pOwner = owner; }
    DWORD GetStyle() const { return m_dwStyle; }
    void SetStyle(DWORD style) { m_dwStyle = style; }
    // In the parent's client coordinates.
    const CRect& GetRect() const { return m_rect; }
    void MoveWindow(const CRect& rect) { m_rect = rect; }
    int GetFont() const { return m_nFont; }
    void SetFont(int font) { m_nFont = font; }

    // A key or mouse message before the control's window procedure gets it; TRUE when it
    // was taken.
    virtual BOOL PreTranslateMessage(MSG*) { return FALSE; }

protected:
    // Sends message (wParam the control id) to the owner, else the parent; 0 without either.
    LRESULT NotifyOwner(UINT message) const;
    LRESULT NotifyParent(UINT message) const;

private:
    UINT m_nId = 0;
    CWnd* m_pOwner = nullptr;
    DWORD m_dwStyle = 0;
    CRect m_rect;
    int m_nFont = 0;
    BOOL m_bEnabled = TRUE;
    BOOL m_bVisible = TRUE;
};

// A message sent and answered at once: through the handle when the window has one, else
// straight into its window procedure (a window without a handle is one of ours too).
LRESULT TxSendTo(CWnd* window, UINT message, WPARAM wParam, LPARAM lParam);
