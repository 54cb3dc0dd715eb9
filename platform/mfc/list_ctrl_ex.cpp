// Virtual list state and the cell queries to the parent.
#include "mfc/list_ctrl_ex.h"

#include <algorithm>

void CTxListCtrlEx::Create(CWnd* parent, UINT id)
{
    SetParent(parent);
    m_nID = id;
}

int CTxListCtrlEx::InsertColumn(int index, const wchar_t* heading)
{
    const int at = std::clamp(index, 0, GetColumnCount());
    m_columns.insert(m_columns.begin() + at, Column{heading ? heading : L"", 0});
    return at;
}

BOOL CTxListCtrlEx::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= GetColumnCount())
        return FALSE;
    m_columns[static_cast<size_t>(column)].width = std::max(width, 0);
    return TRUE;
}

int CTxListCtrlEx::GetColumnWidth(int column) const
{
    return column >= 0 && column < GetColumnCount() ? m_columns[static_cast<size_t>(column)].width : 0;
}

void CTxListCtrlEx::SetItemCountEx(int count)
{
    m_nItemCount = std::max(count, 0);
    if (m_nSelected >= m_nItemCount)
        m_nSelected = -1;
    m_nTopIndex = std::clamp(m_nTopIndex, 0, std::max(m_nItemCount - 1, 0));
}

BOOL CTxListCtrlEx::SelectItem(int row)
{
    if (row < 0 || row >= m_nItemCount)
        return FALSE;
    m_nSelected = row;
    return TRUE;
}

void CTxListCtrlEx::SetClientSize(int cx, int cy)
{
    m_cx = std::max(cx, 0);
    m_cy = std::max(cy, 0);
}

BOOL CTxListCtrlEx::EnsureVisible(int row)
{
    if (row < 0 || row >= m_nItemCount)
        return FALSE;
    const int page = std::max(GetCountPerPage(), 1);
    if (row < m_nTopIndex)
        m_nTopIndex = row;
    else if (row >= m_nTopIndex + page)
        m_nTopIndex = row - page + 1;
    return TRUE;
}

LRESULT CTxListCtrlEx::Notify(UINT message, LPARAM lParam)
{
    LRESULT result = 0;
    if (CWnd* parent = GetParent())
        parent->OnWndMsg(message, reinterpret_cast<WPARAM>(this), lParam, &result);
    return result;
}

const TXLISTCELLINFO& CTxListCtrlEx::GetCellInfo(int item, int subItem)
{
    m_cell = TXLISTCELLINFO{};
    m_cell.nItem = item;
    m_cell.nSubItem = subItem;
    m_cell.bSelected = item == m_nSelected;
    m_cell.bEnabled = m_bEnabled;
    Notify(UM_LIST_CELLINFO, reinterpret_cast<LPARAM>(&m_cell));
    return m_cell;
}

void CTxListCtrlEx::Click(int item, int subItem)
{
    if (!SelectItem(item)) {
        item = subItem = -1;
        ClearSelection();
    }
    TXLISTCLICK click{item, subItem, FALSE, FALSE, 0, 0};
    Notify(UM_LIST_CLICK, reinterpret_cast<LPARAM>(&click));
}

void CTxListCtrlEx::DoubleClick(int item)
{
    Notify(UM_LIST_DBLCLK, static_cast<LPARAM>(item));
}
