// A state-only virtual list control: the list keeps no cell contents, only its row count,
// columns, the selected row and the first row shown; it asks its parent for each cell
// (UM_LIST_CELLINFO) and tells it of clicks and double clicks. Notifications carry the
// list itself in wParam, so a parent with several lists knows which one asks.
#pragma once
#include <string>
#include <vector>

#include "mfc/frame_wnd.h"

// Messages the list sends its parent.
constexpr UINT UM_LIST_CELLINFO = 2024; // lParam: TXLISTCELLINFO*
constexpr UINT UM_LIST_CLICK = 2025;    // lParam: TXLISTCLICK*
constexpr UINT UM_LIST_DBLCLK = 2026;   // lParam: the row

// A colour field holding this value is not set.
constexpr COLORREF kTxListColorUnset = 0xFF000000;

// What the parent says about one cell; reset before every query.
struct TXLISTCELLINFO {
    std::wstring strText;
    BOOL bEnabled = TRUE;
    COLORREF clrBack = kTxListColorUnset;
    COLORREF clrText = kTxListColorUnset;
    COLORREF clrSelBack = kTxListColorUnset;
    COLORREF clrSelText = kTxListColorUnset;
    int nImage = -1;
    int nItem = 0;
    int nSubItem = 0;
    BOOL bSelected = FALSE;
};

struct TXLISTCLICK {
    int nItem;
    int nSubItem;
    BOOL bOnButton;
    BOOL bOnImage;
    int x;
    int y;
};

class CTxListCtrlEx : public TxDynamic<CTxListCtrlEx, CWnd, "CTxListCtrlEx"> {
public:
    // The parent the notifications go to.
    void Create(CWnd* parent, UINT id);
    UINT GetDlgCtrlID() const { return m_nID; }

    // A window that is disabled reports its cells disabled.
    void EnableWindow(BOOL enable) { m_bEnabled = enable != FALSE; }

    int InsertColumn(int index, const wchar_t* heading);
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    BOOL SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;

    // The row count of the virtual list; a selection or first row past the end goes.
    void SetItemCountEx(int count);
    int GetItemCount() const { return m_nItemCount; }

    // Single selection: the selected (and focused) row, or -1.
    int GetSelectedItem() const { return m_nSelected; }
    BOOL SelectItem(int row);
    void ClearSelection() { m_nSelected = -1; }

    void SetClientSize(int cx, int cy);
    int GetClientWidth() const { return m_cx; }
    int GetCountPerPage() const { return m_cy / kRowHeight; }
    int GetTopIndex() const { return m_nTopIndex; }
    // Scrolls so that the row is on the page; FALSE for a row outside the list.
    BOOL EnsureVisible(int row);
    bool HasVerticalScrollBar() const { return m_nItemCount > GetCountPerPage(); }

    // Asks the parent for the cell; the answer stays valid until the next query.
    const TXLISTCELLINFO& GetCellInfo(int item, int subItem);
    // A left click on a cell (-1, -1: no cell): selects its row and tells the parent.
    void Click(int item, int subItem);
    // A double click on a row: the parent is told.
    void DoubleClick(int item);

    static constexpr int kRowHeight = 18;
    static constexpr int kVScrollWidth = 17;

private:
    LRESULT Notify(UINT message, LPARAM lParam);

    struct Column {
        std::wstring heading;
        int width = 0;
    };
    UINT m_nID = 0;
    bool m_bEnabled = true;
    std::vector<Column> m_columns;
    int m_nItemCount = 0;
    int m_nSelected = -1;
    int m_nTopIndex = 0;
    int m_cx = 0;
    int m_cy = 0;
    TXLISTCELLINFO m_cell;
};

// The tool library's list: the extended list as it stands, a class of its own so that the
// library's panes can be told apart by class.
class CTxListCtrlLibTool : public TxDynamic<CTxListCtrlLibTool, CTxListCtrlEx, "CTxListCtrlLibTool"> {};
