// The window list of an MDI frame.
#include "windows_manager.h"

#include <algorithm>

// Lists an MDI frame's child windows and lets the user activate or close the selected ones. Fill
// takes a snapshot of titles and handles, and the selection holds row numbers into that snapshot,
// so the two have to change together. A null frame gives an empty list.
CMFCWindowsManagerDialog::CMFCWindowsManagerDialog(CMDIFrameWndEx* frame, BOOL helpButton)
    : TxDynamic(kTemplateId), m_pFrame(frame), m_bHelpButton(helpButton)
{
}

BOOL CMFCWindowsManagerDialog::OnInitDialog()
{
    Fill();
    return TRUE;
}

void CMFCWindowsManagerDialog::Fill()
{
    m_windows.clear();
    m_selection.clear();
    if (!m_pFrame)
        return;
    const CWnd* active = m_pFrame->MDIGetActive();
    for (CWnd* child : m_pFrame->GetMDIChildren()) {
        if (child == active)
            m_selection.push_back(static_cast<int>(m_windows.size()));
        m_windows.push_back({child->GetWindowText(), child->GetSafeHwnd()});
    }
}

BOOL CMFCWindowsManagerDialog::IsControlVisible(UINT id) const
{
    return std::find(m_hiddenControls.begin(), m_hiddenControls.end(), id) == m_hiddenControls.end();
}

void CMFCWindowsManagerDialog::ShowControl(UINT id, BOOL show)
{
    // Removing the id first keeps it in the list at most once, however often it is hidden.
    std::erase(m_hiddenControls, id);
    if (!show)
        m_hiddenControls.push_back(id);
}

void CMFCWindowsManagerDialog::Select(std::vector<int> rows)
{
    // Drops rows outside the list, which ActivateSelected relies on when it indexes without a
    // check: with 3 windows, -1, 0, 3 leaves just 0.
    std::erase_if(rows, [this](int row) { return row < 0 || row >= static_cast<int>(m_windows.size()); });
    m_selection = std::move(rows);
}

void CMFCWindowsManagerDialog::ActivateSelected()
{
    if (m_selection.empty() || !m_pFrame)
        return;
    const HWND chosen = m_windows[static_cast<size_t>(m_selection.front())].window;
    // the window may have gone since the list was made
    for (CWnd* child : m_pFrame->GetMDIChildren())
        if (child->GetSafeHwnd() == chosen)
            m_pFrame->MDIActivate(child);
    // Reached even when the chosen window was not found, so the dialog closes either way.
    EndDialog(IDOK);
}

void CMFCWindowsManagerDialog::CloseSelected()
{
    // a window may go only after its close message: the list drops it at once
    std::vector<Entry> left;
    for (size_t row = 0; row < m_windows.size(); ++row) {
        if (std::find(m_selection.begin(), m_selection.end(), static_cast<int>(row)) != m_selection.end())
            SendMessageW(m_windows[row].window, WM_CLOSE, 0, 0);
        else
            left.push_back(m_windows[row]);
    }
    // Replaced only after the loop, because the selected rows refer to the old order.
    m_windows = std::move(left);
    m_selection.clear();
}

BOOL CTxWindowsManagerDialog::OnInitDialog()
{
    const BOOL result = CMFCWindowsManagerDialog::OnInitDialog();
    ShowControl(kHelpButtonId, m_bHelpButton);
    return result;
}
