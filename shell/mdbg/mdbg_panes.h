// The macro debugger's panes: the local variables, the common and system variables, the two
// watch lists and the call stack with the variables the recent blocks used. The engine owns
// every list and record and a run rebuilds them between blocks, so a pane copies what it
// shows under the engine lock (at each reload and after each debugger stop or refresh
// message), paints its owner-data list from the copy, and hands typed values back to the
// engine. The local and variable panes show their rows in one to five name/value column
// pairs, filled column pair by column pair.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "app/frame_menu_ids.h"
#include "mdbg/mdbg_menus.h"
#include "gui_macro_debugger.h"
#include "afx_collections.h"
#include "dockable_pane.h"
#include "dockable_toolbar.h"
#include "list_ctrl_ex.h"
#include "window_peer.h"

// The lists' control ids.
constexpr UINT IDC_MDBG_LOCAL_LIST = 32975, IDC_MDBG_VAR_LIST_BASE = 33159, IDC_MDBG_WATCH_LIST_BASE = 32982,
               IDC_MDBG_STACK_LIST = 33084, IDC_MDBG_STACK_VAR_LIST = 33085;
// The panes' commands: column pairs 1..5, edit the value, duplicate a watch, add a watch,
// delete watches, read the list anew (clear the watches), add the variable to watch 1 or 2,
// show the call's block.
constexpr UINT ID_MDBG_COLUMNS_FIRST = 33175, ID_MDBG_COLUMNS_LAST = 33179, ID_MDBG_EDIT_VALUE = 33180,
               ID_MDBG_DUPLICATE_WATCH = 33181, ID_MDBG_ADD_WATCH = 33182, ID_MDBG_DELETE_WATCH = 33169,
               ID_MDBG_RELOAD = 33170, ID_MDBG_TO_WATCH_FIRST = 33319, ID_MDBG_TO_WATCH_SECOND = 33320,
               ID_MDBG_JUMP_TO_CALL = 32990, ID_MDBG_RECORDER = 33321;
// Posted to the owner after a variable was added to a watch pane: wParam the watch index.
constexpr UINT UM_MDBG_WATCH_ADDED = 11154;
// Sent to the main window: show the selected call-stack entry's block (wParam 1, this lParam).
constexpr UINT UM_MDBG_SHOW_SOURCE = 11054;
constexpr LPARAM kMdbgShowStackEntry = 0x20;

class CMdbgFile;

// The engine's records under the names the panes use.
using tagMDBGWatchItem = tagMDBGWatchRow;
using tagMDBGStackVarItem = tagMDBGStackVar;

// A variable row as a pane shows it, copied from the engine's row with its value then.
struct MdbgShownVar {
    std::wstring name; // the short name, else the full one
    int16_t flags = 0;
    bool hasValue = false;
    double value = 0.0;
};

// The list of a macro-debugger pane; a watch pane's list drags its expressions out as text
// and takes dropped text (the list's drag and drop handlers).
class CMdbgListCtrl : public TxDynamic<CMdbgListCtrl, CTxNoTrackListCtrl, "CMdbgListCtrl"> {
public:
    CMdbgListCtrl() { m_nNoTrackColumn = -1; }
    bool m_bDragEnabled = false;
};

class CMdbgBasePane : public TxDynamic<CMdbgBasePane, CTxDockablePane, "CMdbgBasePane"> {
public:
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    // paneId: 0 the local pane, 1 and 2 the variable kinds, 0 and 1 the watches.
    using CTxDockablePane::Create;
    BOOL Create(const wchar_t* title, CWnd* parent, UINT id, int paneId);

    // Copies the rows and values the engine holds now (no list is rebuilt) and repaints.
    virtual void Refresh();
    // After a project or program load, a reload and a reset.
    virtual void UpdateContents() { ReloadItems(); }
    // After a project load.
    virtual void ResetContents() { InitContents(); }
    virtual CString GetDragText(int, int) { return {}; }
    virtual void InitContents();
    virtual void ReloadItems();
    virtual void RebuildColumns();
    virtual void ComputeRowCount();
    virtual void DropText(const wchar_t*) {}

    // The column pairs to (load false) or from the layout file under the list's type; false
    // when the pane is not loaded or the file refused it. Read or not, a load rebuilds the
    // columns with what the pane then holds.
    bool ExchangeColumns(CMdbgFile& file, int type, bool load);
    // cmd: 33175..33179 for one to five column pairs.
    void SetColumnGroups(int columnCmd);
    // The item shown in a cell, or kNoItem for an empty cell.
    static constexpr int kNoItem = -1;
    int ItemOfCell(int row, int column) const;
    CMdbgListCtrl& List() { return m_wndList; }
    // The pane's buttons after its menu button (the reload of the variable panes).
    virtual std::vector<std::pair<UINT, std::wstring>> ToolBarCommands() const { return {}; }
    // The column-pair menu button first on the toolbar, showing the current choice; null for
    // a pane without column pairs.
    virtual const CTxDockableToolBarMenuButton* ColumnsButton() const { return &m_btnColumns; }

    CMdbgListCtrl m_wndList;
    bool m_bLoaded = false;
    uint16_t m_wCmdFlags = 0;
    int m_nPaneId = -1;
    int m_nColumnCmd = ID_MDBG_COLUMNS_FIRST;
    int m_nColumnGroups = 1;
    COLORREF m_crChanged = RGB(255, 0, 0);
    int m_nRows = 0;
    int m_nItemCount = 0;
    int m_nContextRow = -1, m_nContextColumn = -1;
    // The copy of the engine's rows in display order (local and variable panes).
    std::vector<MdbgShownVar> m_items;
    CTxDockableToolBarMenuButton m_btnColumns;

    // Whether the pane takes input: no run, job or batch holds the window; whether a
    // one-block run holds it (commands then do nothing).
    static bool Idle();
    static bool Guarded();

protected:
    bool IsOwnList(WPARAM list) const { return reinterpret_cast<CTxListCtrlEx*>(list) == &m_wndList; }
    // Makes the list with its columns; listId its control id.
    int CreateList(UINT listId);
    // The rows of a variable list copied into m_items; the caller holds the engine lock.
    void TakeRows(const tagMDBGVar* list);
    // Copies what the pane shows under the engine lock.
    virtual void CopyShown();
    // The context menu's entries the update handlers allow, and the one chosen.
    void TrackMenu(TxPopupMenu menu, const TXLISTCLICK& click);
    // Writes a typed value; local and variable panes differ in what they allow.
    virtual void WriteValue(int, double, bool) {}
    virtual bool AllowVacant() const { return true; }
    virtual bool ClampValue() const { return false; }

    LRESULT OnCellInfo(WPARAM list, LPARAM cell);
    LRESULT OnColumnChange(WPARAM list, LPARAM change);
    LRESULT OnBeginEdit(WPARAM list, LPARAM);
    LRESULT OnEndEdit(WPARAM list, LPARAM info);
    LRESULT OnListClick(WPARAM list, LPARAM);
    LRESULT OnRightClick(WPARAM list, LPARAM click);
    void OnColumns(UINT id);
    void OnUpdateColumns(CCmdUI* cmdUI);
    void OnEditValue();
    void OnUpdateEditValue(CCmdUI* cmdUI);
    void OnToWatch(UINT id);
    void OnUpdateLoaded(CCmdUI* cmdUI);
};

class CMdbgLocalWnd : public TxDynamic<CMdbgLocalWnd, CMdbgBasePane, "CMdbgLocalWnd"> {
public:
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();
    CMdbgLocalWnd()
    {
        m_nColumnCmd = ID_MDBG_COLUMNS_FIRST + 2;
        m_nColumnGroups = 3;
    }
    int OnCreate(LPCREATESTRUCT);
    void ResetContents() override { ReloadItems(); }
    void ReloadItems() override;

protected:
    void WriteValue(int index, double value, bool vacant) override;
};

class CMdbgVarWnd : public TxDynamic<CMdbgVarWnd, CMdbgBasePane, "CMdbgVarWnd"> {
public:
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();
    int OnCreate(LPCREATESTRUCT);
    void InitContents() override;
    void ReloadItems() override;
    std::vector<std::pair<UINT, std::wstring>> ToolBarCommands() const override;
    // The pane's layout to or from the file; false when the pane is not loaded or the file
    // refused it.
    bool ExchangeLayout(CMdbgFile& file, bool load) { return ExchangeColumns(file, m_nPaneId, load); }
    void ComputeCmdFlags();
    void ResetContents() override;
    // The engine's filter names into the combo, none chosen; the combo is usable only while
    // it holds them.
    void FillFilterCombo();
    // The user chose the filter at index in the combo: the engine lists its variables and the
    // pane shows them; false when the combo is not usable or the engine refused the index.
    bool ChooseFilter(int index);
    // The filter combo as the window's toolbar shows it.
    TxDockCombo FilterCombo();

    int m_nFilterCmd = 0;
    std::vector<std::wstring> m_aFilterNames;
    int m_nFilterSelection = -1;

protected:
    void WriteValue(int index, double value, bool vacant) override;
    bool AllowVacant() const override { return m_nPaneId == 1; }
    bool ClampValue() const override { return true; }
    void OnReload();
    void OnUpdateReload(CCmdUI* cmdUI);
    void OnUpdateFilter(CCmdUI* cmdUI);
};

// The variable panes' filter combos.
constexpr UINT ID_MDBG_FILTER_COMMON = 33163, ID_MDBG_FILTER_SYSTEM = 33164;

class CMdbgWatchWnd : public TxDynamic<CMdbgWatchWnd, CMdbgBasePane, "CMdbgWatchWnd"> {
public:
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();
    int OnCreate(LPCREATESTRUCT);
    CString GetDragText(int item, int subItem) override;
    void InitContents() override;
    void ReloadItems() override;
    void RebuildColumns() override {}
    const CTxDockableToolBarMenuButton* ColumnsButton() const override { return nullptr; }
    void DropText(const wchar_t* text) override;
    void DeleteSelected();
    std::vector<std::pair<UINT, std::wstring>> ToolBarCommands() const override;
    // The watch expressions in order, without the empty entry row.
    CStringArray Expressions() const;
    // A text into the empty entry row: a new watch.
    void AddExpression(const std::wstring& text);

    void Refresh() override;

    CString m_strInvalid;
    std::vector<tagMDBGWatchItem> m_watchItems;

protected:
    void CopyShown() override;
    void SelectRow(int row);
    LRESULT OnWatchCellInfo(WPARAM list, LPARAM cell);
    LRESULT OnWatchColumnChange(WPARAM list, LPARAM change);
    LRESULT OnWatchClick(WPARAM list, LPARAM click);
    LRESULT OnWatchEndEdit(WPARAM list, LPARAM info);
    LRESULT OnWatchRightClick(WPARAM list, LPARAM click);
    LRESULT OnDeleteKey(WPARAM list, LPARAM);
    void ComputeMenuFlags(int row);
    void OnAddWatch();
    void OnEditWatch();
    void OnDuplicate();
    void OnDelete();
    void OnClear();
    void OnUpdateFlag(CCmdUI* cmdUI);
};

// The call stack above the variables of the recent blocks, each with its value before and
// after the last block.
class CMdbgWnd : public TxDynamic<CMdbgWnd, CTxDockablePane, "CMdbgWnd"> {
public:
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();
    int OnCreate(LPCREATESTRUCT);

    virtual void Refresh();
    virtual void UpdateContents();
    virtual void ResetContents();
    // Shows the call's block in the NC panes; false when the engine refused the row.
    bool JumpToStackEntry(int row);
    std::vector<std::pair<UINT, std::wstring>> ToolBarCommands() const;
    // The upper list's lines and the lower list's rows as shown.
    std::vector<std::wstring> StackLines();
    std::vector<std::vector<std::wstring>> StackVarRows();

    CTxListCtrlEx m_wndStackList;
    CTxListCtrlEx m_wndVarList;
    bool m_bLoaded = false;
    bool m_bStackSelected = false;
    // Copies of the engine's stack entries and block variables (their links cleared).
    std::vector<tagMDBGStackEntry> m_stackEntries;
    int m_nStackVarCount = 0;
    std::vector<tagMDBGStackVarItem> m_stackVars;
    COLORREF m_crChanged = RGB(255, 0, 0);

private:
    LRESULT OnCellInfo(WPARAM list, LPARAM cell);
    LRESULT OnListClick(WPARAM list, LPARAM click);
    LRESULT OnDoubleClick(WPARAM list, LPARAM row);
    // The children placed for a new size; the calls' one column is as wide as the pane.
    void AdjustLayout() override;
    void OnJump();
    void OnRecorder();
    void OnUpdateRecorder(CCmdUI* cmdUI);
    void OnUpdateJump(CCmdUI* cmdUI);
};

// The value as the panes show it: "<null>" for a vacant variable.
std::wstring MdbgValueText(bool hasValue, double value);
