// The macro recorder window: a snapshot of what the controller recorded while recording was
// on, on two tab pages: the variables with their recorded values, and the calls as a tree
// with a call count per program. The snapshot changes only when the window opens and on
// its refresh button.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mdbg/mdbg_panes.h"
#include "gui_macro_debug.h"
#include "form_dialog.h"
#include "list_ctrl_ex.h"
#include "tree_ctrl_ex.h"

constexpr UINT IDD_MDBG_RECORDER = 807, IDD_MDBG_RECORDER_VAR = 823, IDD_MDBG_RECORDER_CALL = 824;
// To the main window: show a recorded block in the NC pane (wParam 1, lParam
// kRecorderShowBlock), and set the block break point (lParam the block, -1 clears it).
constexpr UINT UM_RECORDER_SHOW_SOURCE = 11054, UM_RECORDER_BREAK_BLOCK = 11063;
constexpr LPARAM kRecorderShowBlock = 512;
// The context menu's commands on a record or a call: show its block, break at it (the menu
// of a record also offers 33319/33320, the selected variable to watch 1 or 2).
constexpr UINT ID_MDBG_RECORDER_SHOW = 33322, ID_MDBG_RECORDER_BREAK = 33323;

// What both pages share: the window's record set and the page's template.
class CMdbgRecorderBase {
public:
    CMdbgRecorderBase(std::shared_ptr<MDBGRecords> records, UINT templateId)
        : m_pRecords(std::move(records)), m_nTemplateId(templateId)
    {
    }
    virtual ~CMdbgRecorderBase() = default;
    virtual void Refresh() = 0;
    UINT TemplateId() const { return m_nTemplateId; }

protected:
    std::shared_ptr<MDBGRecords> m_pRecords;
    UINT m_nTemplateId;
};

// The variables (list 1838) and the chosen one's records (list 2506), of the kinds the two
// boxes choose.
class CMdbgRecorderVar : public CMdbgRecorderBase {
public:
    static constexpr UINT kVarList = 1838, kRecordList = 2506, kStores = 1150, kReferences = 1151;
    static constexpr COLORREF kMark = 0xFFFF82;

    CMdbgRecorderVar(std::shared_ptr<MDBGRecords> records, CTxListCtrlEx& vars, CTxListCtrlEx& records_,
                     CTxFormDialog& form);
    void Init();
    void Refresh() override;
    // Which records the boxes choose, and the record list filled anew.
    void UpdateRecords();
    void SelectVar(int row);
    void VarCell(TXLISTCELLINFO& info) const;
    void RecordCell(TXLISTCELLINFO& info) const;
    int RecordBlock(int row) const;

    std::vector<std::pair<std::wstring, int>> m_aVars;
    int m_nVar = -1;
    int m_nMenuBlock = -1;
    int m_nRecordKind = 3;
    COLORREF m_crMark = kMark;

private:
    const std::vector<MacroVarRecord>* SelectedRecords() const;
    CTxListCtrlEx& m_wndVars;
    CTxListCtrlEx& m_wndRecords;
    CTxFormDialog& m_form;
};

// The calls as a tree (2103) and the number of calls of each program (list 2507).
class CMdbgRecorderCall : public CMdbgRecorderBase {
public:
    static constexpr UINT kTree = 2103, kCountList = 2507;

    CMdbgRecorderCall(std::shared_ptr<MDBGRecords> records, CTxTreeCtrlEx& tree, CTxListCtrlEx& counts);
    void Init();
    void Refresh() override;
    void CountCell(TXLISTCELLINFO& info) const;

    std::vector<std::pair<std::wstring, int32_t>> m_aCounts;
    int m_nMenuBlock = -1;

private:
    CTxTreeCtrlEx& m_wndTree;
    CTxListCtrlEx& m_wndCounts;
};

class CMdbgRecorder : public TxDynamic<CMdbgRecorder, CTxFormDialog, "CMdbgRecorder"> {
public:
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();
    static constexpr UINT kRefresh = 1109, kBreakBlock = 1022, kTab = 1071, kOutput = 1872, kClearBreak = 1086;
    static constexpr UINT UM_RECORDER_SHOW = 15424, UM_RECORDER_BREAK = 15425;

    // folder: the per-user data folder the output goes below.
    CMdbgRecorder(CWnd* main, std::wstring folder);
    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    void FormClicked(UINT id) override;
    void OnOK() override;
    void OnCancel() override;
    // The context menu's command on the remembered block (m_nMenuBlock of the page).
    void OnMenuCommand(UINT id, int& menuBlock);

    // Sends the block break point to the main window and shows its number (-1 clears it).
    void SetBreakBlock(int block);
    // The snapshot taken again and both pages refilled.
    void RefreshRecords();
    // The four report files below the folder; the folder written to.
    std::wstring OutputFiles();

    CMdbgRecorderVar& VarPage() { return *m_pVar; }
    CMdbgRecorderCall& CallPage() { return *m_pCall; }
    const MDBGRecords& Records() const { return *m_pRecords; }
    int BreakBlock() const { return m_nBreakBlock; }

private:
    LRESULT OnCellInfo(WPARAM list, LPARAM lParam);
    LRESULT OnListClick(WPARAM list, LPARAM lParam);
    LRESULT OnListDblClk(WPARAM list, LPARAM lParam);
    LRESULT OnListRClick(WPARAM list, LPARAM lParam);
    LRESULT OnTreeDblClk(WPARAM tree, LPARAM lParam);
    LRESULT OnTreeRClick(WPARAM tree, LPARAM lParam);
    // The popup menu of a record (withWatches) or a call at the point; the command chosen.
    UINT TrackMenu(bool withWatches, int x, int y);
    // Closing: the break point cleared and the views drawn again.
    void Closing();
    LRESULT OnShow(WPARAM block, LPARAM);
    LRESULT OnBreak(WPARAM block, LPARAM);
    void ShowBlock(int block);

    CWnd* m_pMain;
    std::wstring m_strFolder;
    std::shared_ptr<MDBGRecords> m_pRecords;
    std::unique_ptr<CMdbgRecorderVar> m_pVar;
    std::unique_ptr<CMdbgRecorderCall> m_pCall;
    int m_nBreakBlock = -1;
};
