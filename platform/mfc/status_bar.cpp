// Status-bar pane state.
#include "mfc/status_bar.h"

#include <algorithm>

BOOL CMFCStatusBar::SetIndicators(std::span<const UINT> ids)
{
    m_panes.clear();
    for (UINT id : ids)
        m_panes.push_back(Pane{id, {}, -1, 0});
    return TRUE;
}

int CMFCStatusBar::CommandToIndex(UINT id) const
{
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].id == id)
            return static_cast<int>(i);
    return -1;
}

CMFCStatusBar::Pane* CMFCStatusBar::At(int index)
{
    return index >= 0 && index < GetCount() ? &m_panes[static_cast<size_t>(index)] : nullptr;
}

const CMFCStatusBar::Pane* CMFCStatusBar::At(int index) const
{
    return index >= 0 && index < GetCount() ? &m_panes[static_cast<size_t>(index)] : nullptr;
}

BOOL CMFCStatusBar::SetPaneText(int index, const wchar_t* text)
{
    Pane* pane = At(index);
    if (!pane)
        return FALSE;
    pane->text = text ? text : L"";
    return TRUE;
}

std::wstring CMFCStatusBar::GetPaneText(int index) const
{
    const Pane* pane = At(index);
    return pane ? pane->text : std::wstring();
}

void CMFCStatusBar::EnablePaneProgressBar(int index, long total)
{
    if (Pane* pane = At(index)) {
        pane->total = std::max(total, 1L);
        pane->position = 0;
    }
}

void CMFCStatusBar::DisablePaneProgressBar(int index)
{
    if (Pane* pane = At(index))
        pane->total = -1;
}

void CMFCStatusBar::SetPaneProgress(int index, long position)
{
    Pane* pane = At(index);
    if (pane && pane->total >= 0)
        pane->position = std::clamp(position, 0L, pane->total);
}

long CMFCStatusBar::GetPaneProgress(int index) const
{
    const Pane* pane = At(index);
    return pane && pane->total >= 0 ? pane->position : -1;
}
