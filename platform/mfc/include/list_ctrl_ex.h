// A state-only virtual (owner-data) list control: the list keeps no cell contents, only its
// row count, columns and their order, the selected row, the current column and the first
// row shown; it asks its parent for each cell (UM_LIST_CELLINFO) and tells it of clicks,
// double clicks and the edits of its in-place editors. Notifications carry the list itself
// in wParam, so a parent with several lists knows which one asks.
//
// A cell whose edit kind is set is edited in place: the list opens one editor over it (a
// text edit, a combo box or a colour button), asks the parent first (UM_LIST_BEGINEDIT, for
// text and combo cells) and reports the result (UM_LIST_ENDEDIT). Headless, the open
// editor is a record a responder types into; a toolkit back-end shows it as a widget. The
// text editor is a plain edit owned by the list: it commits with UM_EDIT_COMMIT (its id
// kListEditorId), which the list turns into the cell's UM_LIST_ENDEDIT.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "afx_collections.h"
#include "frame_wnd.h"
#include "image_list.h"
#include "tx_edit.h"

// Messages the list sends its parent.
constexpr UINT UM_LIST_CELLINFO = 2024;     // lParam: TXLISTCELLINFO*
constexpr UINT UM_LIST_CLICK = 2025;        // lParam: TXLISTCLICK*
constexpr UINT UM_LIST_DBLCLK = 2026;       // lParam: the row
constexpr UINT UM_LIST_COLUMNCHANGE = 2027; // lParam: TXLISTCOLUMNCHANGE*
constexpr UINT UM_LIST_BEGINEDIT = 2028;    // lParam: NMLVDISPINFOW*; answer 0 refuse, 1 open, 2 open keeping the text
constexpr UINT UM_LIST_ENDEDIT = 2029;      // lParam: NMLVDISPINFOW*, pszText null when cancelled
constexpr UINT UM_LIST_RCLICK = 2030;       // lParam: TXLISTCLICK*
constexpr UINT UM_LIST_DELETEKEY = 2031;    // lParam: 0
constexpr UINT UM_LIST_HEADERCLICK = 2032;  // lParam: the column whose header was clicked

// The control id of every in-place editor.
constexpr UINT kListEditorId = 32771;

// The label of a colour editor's button that offers every colour ("..." follows it).
constexpr UINT IDS_LIST_OTHER_COLORS = 20428;

// A colour field holding this value is not set.
constexpr COLORREF kTxListColorUnset = 0xFF000000;

// Button states of a cell.
constexpr UINT DFCS_BUTTONRADIO = 0x0004;
constexpr UINT DFCS_BUTTONPUSH = 0x0010;
constexpr UINT DFCS_CHECKED = 0x0400;

// How a cell is edited in place.
enum TxListEditKind : int { kListEditNone = 0, kListEditText = 1, kListEditCombo = 2, kListEditDropList = 3, kListEditColor = 4 };

// What the parent says about one cell; reset before every query.
struct TXLISTCELLINFO {
    std::wstring strText;
    std::wstring strTip;
    int nFormat = 0; // 0 left, 1 centre, 2 right
    BOOL bBold = FALSE;
    BOOL bEnabled = TRUE;
    BOOL bNoHighlight = FALSE;
    int nEditKind = kListEditNone;
    BOOL bButton = FALSE;     // the cell starts with a check box (or a push button)
    BOOL bPushButton = FALSE; // the button carries the cell's text
    UINT nButtonState = 0;    // DFCS_CHECKED: checked, or pressed in
    int nButtonWidth = 0;     // 0 or less: square
    COLORREF clrBack = kTxListColorUnset;
    COLORREF clrText = kTxListColorUnset;
    COLORREF clrSelBack = kTxListColorUnset;
    COLORREF clrSelText = kTxListColorUnset;
    COLORREF clrFocusBack = kTxListColorUnset;
    COLORREF clrFocusText = kTxListColorUnset;
    COLORREF clrDisabledBack = kTxListColorUnset;
    COLORREF clrDisabledText = kTxListColorUnset;
    const CImageList* pImageList = nullptr; // the list's cell pictures, filled in before asking
    int nImage = -1;
    int nImageRow = -1; // of a picture grid: the picture is the cell at column nImage of this row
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

struct TXLISTCOLUMNCHANGE {
    int nNewColumn; // the parent may change it
    int nOldColumn;
    BOOL bAllow; // the parent may clear it
    BOOL bByMouse;
};

struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    int code;
};
constexpr int LVN_BEGINLABELEDITW = -175;
constexpr int LVN_ENDLABELEDITW = -176;
constexpr UINT LVIF_TEXT = 0x0001;
struct LVITEMW {
    UINT mask;
    int iItem;
    int iSubItem;
    wchar_t* pszText;
    int cchTextMax;
};
struct NMLVDISPINFOW {
    NMHDR hdr;
    LVITEMW item;
};

// A cell's colours as drawn.
struct TxListCellColors {
    COLORREF back;
    COLORREF text;
    bool operator==(const TxListCellColors&) const = default;
};

// Extended styles the list knows.
constexpr DWORD LVS_EX_HEADERDRAGDROP = 0x00000010;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x00000020;

// The three in-place editors; at most one of each is open at a time.
enum class TxListEditor { Text, Combo, Color };

class CTxListCtrlEx;

// An open editor as the user sees it: the cell it edits and what it holds now.
struct TxListEditorState {
    int kind = kListEditNone; // the cell's edit kind
    int row = 0;
    int column = 0;
    std::wstring text;               // text and combo editors
    std::vector<std::wstring> items; // combo editors
    int selection = -1;
    COLORREF color = 0;            // colour editors
    std::vector<COLORREF> palette; // the column's colours, empty for the default ones
    int paletteColumns = -1;       // columns of the popup, -1 automatic
};

// What the three editors a list opens over a cell share. Each ends once (a later focus loss
// ends nothing): it leaves the list, remembers the ending key (13 Enter, 27 Esc, 0 otherwise)
// as the list's last edit key and tells the list's parent the result; the list owns it until then.
class CTxListCellEditor : public TxListEditorState {
protected:
    CTxListCellEditor(CTxListCtrlEx* list, int editKind, int editRow, int editColumn);
    // Takes the editor out of the list's slot with the key; null when it ended already.
    template <class Editor>
    std::unique_ptr<Editor> Leave(std::unique_ptr<Editor>& slot, int key);

    CTxListCtrlEx* m_pList;
    bool m_bEnded = false;
};

class CTxListEditCtrl : public CTxListCellEditor {
public:
    CTxListEditCtrl(CTxListCtrlEx* list, int row, int column) : CTxListCellEditor(list, kListEditText, row, column) {}
    void EndEdit(bool cancel, int key);
};

// An editable drop-down (kind 2) or a drop-down list (kind 3), whose text is then the chosen item.
class CTxListComboBoxCtrl : public CTxListCellEditor {
public:
    CTxListComboBoxCtrl(CTxListCtrlEx* list, int kind, int row, int column) : CTxListCellEditor(list, kind, row, column) {}
    void EndEdit(bool cancel, int key);
};

// A colour button: a committed colour reaches the parent as its decimal COLORREF; a
// cancelled one tells the parent nothing.
class CTxListColorButtonCtrl : public CTxListCellEditor {
public:
    CTxListColorButtonCtrl(CTxListCtrlEx* list, int row, int column) : CTxListCellEditor(list, kListEditColor, row, column) {}
    void EndEdit(bool cancel, int key);
};

class CTxListCtrlEx : public TxDynamic<CTxListCtrlEx, CWnd, "CTxListCtrlEx"> {
public:
    // The parent the notifications go to.
    void Create(CWnd* parent, UINT id);
    UINT GetDlgCtrlID() const { return m_nID; }
    ~CTxListCtrlEx() override;

    // A window that is disabled reports its cells disabled.
    void EnableWindow(BOOL enable) { m_bEnabled = enable != FALSE; }
    BOOL IsWindowEnabled() const { return m_bEnabled; }
    void SetFocused(bool focused) { m_bFocused = focused; }
    DWORD GetExtendedStyle() const { return m_dwExStyle; }
    void SetExtendedStyle(DWORD style) { m_dwExStyle = style; }

    int InsertColumn(int index, const wchar_t* heading, int width = 0);
    // Removes the column with its editors (the open ones commit first); FALSE when there is
    // no such column.
    BOOL DeleteColumn(int column);
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    std::wstring GetColumnHeading(int column) const;
    BOOL SetColumnHeading(int column, const std::wstring& heading);
    BOOL SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;
    // The columns in the order they are shown (a header drag changes it).
    std::vector<int> GetColumnOrderArray() const { return m_order; }
    BOOL SetColumnOrderArray(const std::vector<int>& order);
    // The user drags the header of the column shown at position from to position to: only
    // with the header-drag style; the open editors commit first.
    BOOL DragHeader(int from, int to);

    // The row count of the virtual list; a selection or first row past the end goes.
    void SetItemCountEx(int count);
    int GetItemCount() const { return m_nItemCount; }

    // The selected (and focused) row, or -1.
    int GetSelectedItem() const { return m_nSelected; }
    // Selects the row alone.
    BOOL SelectItem(int row);
    void ClearSelection()
    {
        m_nSelected = -1;
        m_selectedRows.clear();
    }
    // With m_bMultiSelect the user may select several rows: all of them, in ascending order
    // (without it, the selected row or none). Setting them keeps the rows inside the list;
    // the first becomes the selected row.
    std::vector<int> GetSelectedItems() const;
    void SetSelectedItems(const std::vector<int>& rows);

    void SetClientSize(int cx, int cy);
    int GetClientWidth() const { return m_cx; }
    int GetCountPerPage() const { return m_cy / kRowHeight; }
    int GetTopIndex() const { return m_nTopIndex; }
    // Scrolls so that the row is on the page; FALSE for a row outside the list.
    BOOL EnsureVisible(int row);
    // The user scrolls by rows (down when positive): the open editors commit first.
    void Scroll(int rows);
    // The first row shown, as a back-end's view scrolled it (its editors committed there).
    void SetTopIndex(int row);
    bool HasVerticalScrollBar() const { return m_nItemCount > GetCountPerPage(); }
    // Widths by weight over the window's width less 4 (and the scroll bar's, when shown);
    // what the whole-pixel division leaves goes to the last column.
    void SetColumnWidthRatio(const std::vector<int>& weights);

    // Asks the parent for the cell; the answer stays valid until the next query.
    const TXLISTCELLINFO& GetCellInfo(int item, int subItem);
    // The colours the cell is drawn in: its own where it sets them, else the system's for
    // its state (selected, current cell, disabled).
    TxListCellColors CellColors(const TXLISTCELLINFO& cell) const;
    // The cell's tip as shown: none while an editor is open or for a push button; a long
    // one is cut to 76 characters and "...".
    std::wstring GetCellTip(int item, int subItem);
    // Whether the user may drag the column's width.
    virtual bool ColumnResizable(int) const { return true; }
    // The user drags a column's width: the open editors commit first; FALSE for a column
    // that keeps its width.
    BOOL TrackColumn(int column, int width);
    // With m_bBodyResize the column borders can be dragged inside the rows too. Points are
    // in the rows' coordinates (x from the client's left edge, y from the first row shown).
    // Whether the point lies within m_nBorderMargin of a shown column's right edge on a row;
    // the column and its left edge are kept for a drag.
    BOOL HitTestColumnBorder(int x, int y);
    // A press on such a border commits the open editors and starts the drag (TRUE); moving
    // sets the column's width to x less its left edge, at least m_nBorderMargin; the
    // release ends it.
    BOOL BeginBorderDrag(int x, int y);
    BOOL DragBorder(int x);
    void EndBorderDrag() { m_nDragColumn = -1; }
    bool BorderDragging() const { return m_nDragColumn >= 0; }
    int BorderDragColumn() const { return m_nDragColumn; }
    // How far the rows are scrolled to the left, as the back-end's view scrolled them.
    void SetScrollX(int x) { m_nScrollX = std::max(x, 0); }
    // A left click on a cell (-1, -1: no cell), on its button or not: selects its row,
    // moves the current column, opens a combo or colour editor where the cell has one,
    // else tells the parent.
    void Click(int item, int subItem, bool onButton = false);
    // A double click on a cell: the text editor opens, or with m_bDblClkNotify the parent
    // is told the row.
    void DoubleClick(int item, int subItem = 0);
    // A right click selects its row, unless that row is one of several selected (the
    // parent's menu acts on them all); then the parent is told.
    void RightClick(int item, int subItem);
    // A click on a column's header: the open editors commit, then the parent is told the
    // column (a sort by it, where the parent sorts).
    void HeaderClick(int column);
    // A character typed into the list: Enter edits the current cell, Space toggles its
    // button, others start a text edit with that character (focus-column mode).
    void OnChar(wchar_t ch);
    // Tab (Shift+Tab backwards) with m_bTabEdit 1: the next editable cell, across rows,
    // opens its editor. FALSE leaves the Tab to the dialog (past the last or first row).
    BOOL OnTab(bool shift);
    void OnDeleteKey();
    // The current column in focus-column mode, after asking the parent.
    void SetCurrentColumn(int column, BOOL byMouse);

    // In-place editing: TRUE when the editor opened.
    BOOL BeginEditCell(int item, int subItem, wchar_t typed = 0);
    BOOL BeginComboCell(int item, int subItem);
    BOOL BeginColorCell(int item, int subItem);
    // Commits the open text editor, then the combo, then the colour editor.
    void EndAllEdits();
    // Ends an editor: committed (cancel false) or cancelled, by the key given (13 Enter,
    // 27 Esc, 0 otherwise); an editor that is not open ends nothing. A committed text
    // editor reaches the list as its UM_EDIT_COMMIT.
    void EndEdit(TxListEditor editor, bool cancel, int key);
    // The open editor, null when it is not open; the user's typing changes it.
    TxListEditorState* OpenEditor(TxListEditor editor);
    bool AnyEditorOpen() const { return m_pEdit || m_pCombo || m_pColorButton; }
    int GetLastEditKey() const { return m_nLastEditKey; }
    void RemoveColumnEditor(int column);

    BOOL m_bCellFocus = FALSE;
    int m_nFocusColumn = 0;
    BOOL m_bDeleteNotify = FALSE;
    BOOL m_bDblClkNotify = FALSE;
    // The user may select several rows (set before the list is shown).
    bool m_bMultiSelect = false;
    // Text dragged out of and dropped on the list, set by the owner before a back-end shows
    // the list: the text a row offers (empty: the row is not dragged), whether a drop would
    // be taken now, and the dropped text (false: refused). Unset, the list takes no part.
    std::function<std::wstring(int row)> m_dragText;
    std::function<bool()> m_dropAllowed;
    std::function<bool(const std::wstring&)> m_dropText;
    // What a back-end calls for the user's drag and drop (and a headless caller instead).
    std::wstring DragText(int row) const { return m_dragText && row >= 0 && row < m_nItemCount ? m_dragText(row) : std::wstring(); }
    bool DropAllowed() const { return m_dropText && (!m_dropAllowed || m_dropAllowed()); }
    bool DropText(const std::wstring& text) { return DropAllowed() && m_dropText(text); }
    BOOL m_bReadOnly = FALSE;
    BOOL m_bBodyResize = FALSE;
    int m_nBorderMargin = 5; // grab distance of a border, and the narrowest width a drag sets
    const CImageList* m_pCellImages = nullptr; // the owner's
    // Drawn where the rows would be while the list has none.
    std::wstring m_strEmptyText;
    COLORREF m_clrEmptyText = kTxListColorUnset;
    // The combo items of a column's cells and the colours a column's colour cells offer
    // (the lists are the owner's).
    CArray<int> m_aComboColumns;
    CArray<const CStringArray*> m_aComboItems;
    std::vector<int> m_aColorColumns;
    std::vector<const std::vector<COLORREF>*> m_aColorPalettes;
    int m_nColorColumns = -1; // columns of the colour popup, -1 automatic

    int m_bTabEdit = 0;

    // The system colours the list falls back on.
    static constexpr COLORREF kWindow = 0xFFFFFF, kWindowText = 0x000000, kHighlight = 0xD77800,
                              kHighlightText = 0xFFFFFF, kButtonFace = 0xF0F0F0, kGrayText = 0x6D6D6D;
    static constexpr int kRowHeight = 18;
    static constexpr int kVScrollWidth = 17;
    static constexpr int kMinEditWidth = 5; // a narrower column opens no editor

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

private:
    LRESULT Notify(UINT message, LPARAM lParam);
    // The text editor committed (wParam its id): the parent hears the cell's new text.
    LRESULT OnEditorCommit(WPARAM id, LPARAM);
    // Placed by its parent: the client size is the new size.
    LRESULT OnSizeMsg(WPARAM, LPARAM size);
    // Whether the cell's editor of that kind may open: a cell on the list, wide enough,
    // enabled, of the kind and no push button.
    bool MayEdit(int item, int subItem, bool (*kind)(int));
    // Asks the parent with the cell's text; 0 refuses, else the editor's start text.
    int AskBegin(int item, int subItem, std::wstring* text);
    void SendEndEdit(const TxListEditorState& state, const wchar_t* text);

    struct Column {
        std::wstring heading;
        int width = 0;
    };
    UINT m_nID = 0;
    bool m_bEnabled = true;
    bool m_bFocused = true;
    DWORD m_dwExStyle = 0;
    std::vector<Column> m_columns;
    std::vector<int> m_order;
    int m_nItemCount = 0;
    int m_nSelected = -1;
    std::vector<int> m_selectedRows; // with m_bMultiSelect: every selected row, ascending
    int m_nTopIndex = 0;
    int m_cx = 0;
    int m_cy = 0;
    TXLISTCELLINFO m_cell;
    friend class CTxListCellEditor;
    friend class CTxListEditCtrl;
    friend class CTxListComboBoxCtrl;
    friend class CTxListColorButtonCtrl;
    std::unique_ptr<CTxListEditCtrl> m_pEdit;
    std::unique_ptr<CTxListComboBoxCtrl> m_pCombo;
    std::unique_ptr<CTxListColorButtonCtrl> m_pColorButton;
    int m_nLastEditKey = 0;
    int m_nCommitKey = 0; // the key of the text editor's commit under way
    int m_nScrollX = 0;
    int m_nHitColumn = -1, m_nHitLeft = 0; // the border last hit
    int m_nDragColumn = -1;                // the column whose border is dragged
};

// A list one of whose columns keeps its width: the user cannot drag it.
class CTxNoTrackListCtrl : public TxDynamic<CTxNoTrackListCtrl, CTxListCtrlEx, "CTxNoTrackListCtrl"> {
public:
    bool ColumnResizable(int column) const override { return column != m_nNoTrackColumn; }
    int m_nNoTrackColumn = 0;
};

// The tool library's list: the extended list as it stands, a class of its own so that the
// library's panes can be told apart by class.
class CTxListCtrlLibTool : public TxDynamic<CTxListCtrlLibTool, CTxListCtrlEx, "CTxListCtrlLibTool"> {};
