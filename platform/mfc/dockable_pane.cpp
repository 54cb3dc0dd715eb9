// Docking pane state and creation.
#include "mfc/dockable_pane.h"

#include <algorithm>

BOOL CTxDockablePane::Create(const wchar_t* title, CWnd* parent, UINT id)
{
    SetWindowText(title);
    SetParent(parent);
    m_nID = id;
    CREATESTRUCTW create{nullptr, nullptr, title};
    LRESULT result = 0;
    if (OnWndMsg(WM_CREATE, 0, reinterpret_cast<LPARAM>(&create), &result) && result == -1) {
        SetParent(nullptr);
        return FALSE;
    }
    m_bCreated = true;
    return TRUE;
}

void CTxDockablePane::SetClientSize(int cx, int cy)
{
    m_cx = std::max(cx, 0);
    m_cy = std::max(cy, 0);
    AdjustLayout();
}
