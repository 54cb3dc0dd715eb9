// The page container of an NC pane (one page per program) and its status list, whose column
// split is kept as a share of its width.
#include "ncpanes/nc_tab_ctrl.h"

#include <algorithm>
#include <stdexcept>

void CNcTabCtrl::AddPage(CWnd* page, int index, bool uncounted)
{
    if (index < 0 || index > GetPageCount())
        throw std::invalid_argument("page index out of range");
    // a page added beside others stays hidden until it is shown
    m_aTabs.insert(m_aTabs.begin() + index, std::make_unique<NcTabInfo>(NcTabInfo{page, {}, m_aTabs.empty()}));
    if (!uncounted)
        ++m_nCountedPages;
    if (m_nCurrent < 0)
        m_nCurrent = index;
    else if (m_nCurrent >= index)
        ++m_nCurrent;
}

BOOL CNcTabCtrl::RemovePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return FALSE;
    m_aTabs.erase(m_aTabs.begin() + index);
    if (index < m_nCountedPages)
        --m_nCountedPages;
    if (m_nFocused == index)
        m_nFocused = -1;
    else if (m_nFocused > index)
        --m_nFocused;
    if (index < m_nCurrent) {
        --m_nCurrent;
    } else if (index == m_nCurrent) {
        if (m_aTabs.empty()) {
            m_nCurrent = -1;
            return TRUE;
        }
        ShowPage(std::min(index, GetPageCount() - 1), true);
    }
    return TRUE;
}

BOOL CNcTabCtrl::ShowPage(int index, bool setFocus)
{
    if (index < 0 || index >= GetPageCount())
        return FALSE;
    m_nCurrent = index;
    for (int i = 0; i < GetPageCount(); ++i)
        m_aTabs[static_cast<size_t>(i)]->shown = i == index;
    if (setFocus)
        m_nFocused = index;
    return TRUE;
}

bool CNcTabCtrl::IsPageShown(int index) const
{
    return index >= 0 && index < GetPageCount() && m_aTabs[static_cast<size_t>(index)]->shown;
}

CWnd* CNcTabCtrl::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_aTabs[static_cast<size_t>(index)]->page : nullptr;
}

void CNcTabCtrl::SetLabel(int index, const std::wstring& label)
{
    if (index >= 0 && index < GetPageCount())
        m_aTabs[static_cast<size_t>(index)]->label = label;
}

std::wstring CNcTabCtrl::GetLabel(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_aTabs[static_cast<size_t>(index)]->label : std::wstring();
}

BOOL CNcTabCtrl::OnCmdMsg(UINT id, int code, void* extra, bool probeOnly)
{
    CWnd* page = GetPage(m_nCurrent);
    if (page && page->GetSafeHwnd() && page->OnCmdMsg(id, code, extra, probeOnly))
        return TRUE;
    return CWnd::OnCmdMsg(id, code, extra, probeOnly);
}

void CNcStatListCtrl::BeginSplitDrag(int clientWidth)
{
    m_nTotalWidth = clientWidth;
    m_bDragging = true;
}

void CNcStatListCtrl::DragSplitTo(int x)
{
    if (!m_bDragging)
        return;
    const int width = x < kBorderMargin ? kBorderMargin : std::min(x, m_nTotalWidth - kBorderMargin);
    SetColumnWidth(0, width);
    SetColumnWidth(1, m_nTotalWidth - width);
}

void CNcStatListCtrl::EndSplitDrag(int windowWidth)
{
    if (!m_bDragging)
        return;
    m_bDragging = false;
    m_nFirstWidth = GetColumnWidth(0);
    m_dRatio = windowWidth > 0 ? static_cast<double>(m_nFirstWidth) / windowWidth : 1.0;
}
