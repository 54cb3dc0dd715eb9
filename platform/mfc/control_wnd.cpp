// The child control's state (id, owner, style, place, enabled, shown) kept headless and
// mirrored on a native widget by a GUI back-end.
#include "control_wnd.h"

BOOL CControlWnd::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    m_dwStyle = style;
    m_rect = rect;
    m_nId = id;
    m_bEnabled = (style & WS_DISABLED) == 0;
    m_bVisible = (style & WS_VISIBLE) != 0;
    SetParent(parent);
    return CreateHandle();
}

BOOL CControlWnd::EnableWindow(BOOL enable)
{
    const BOOL wasDisabled = !m_bEnabled;
    m_bEnabled = enable ? TRUE : FALSE;
    if (wasDisabled == m_bEnabled)
        TxSendTo(this, WM_ENABLE, m_bEnabled, 0);
    return wasDisabled;
}

LRESULT CControlWnd::NotifyOwner(UINT message) const
{
    return TxSendTo(m_pOwner ? m_pOwner : GetParent(), message, m_nId, 0);
}

LRESULT CControlWnd::NotifyParent(UINT message) const { return TxSendTo(GetParent(), message, m_nId, 0); }

LRESULT TxSendTo(CWnd* window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!window)
        return 0;
    if (window->GetSafeHwnd())
        return window->SendMessage(message, wParam, lParam);
    return window->WindowProc(message, wParam, lParam);
}
