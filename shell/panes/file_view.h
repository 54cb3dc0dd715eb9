// CFileView: the project file list pane. One row per file the current job is made of (the
// project, each channel's NC program, each tool unit's tool file, the index-head file, the
// machine definition and model, each work's file, the log and the text file), with its name,
// a short tag for its role and its folder. The engine names the paths (the project's is the
// program's own); a double click opens the row's file where the program works with it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dockable_pane.h"
#include "list_ctrl_ex.h"

constexpr UINT ID_VIEW_FILE_PANE = 133;
constexpr UINT kFilePaneTitle = 155;
constexpr UINT IDC_FILE_VIEW_LIST = 33095;
// The pane's own commands (its toolbar sends them to the pane, not to the frame).
constexpr UINT ID_FILE_VIEW_OPEN_IN_EDITOR = 33133, ID_FILE_VIEW_OPEN_FOLDER = 33120, ID_FILE_VIEW_REFRESH = 33135,
               ID_FILE_VIEW_PACK = 33117;
// The frame's commands a double click sends: the channel's program pane (the first channel's
// id plus the channel), the tool settings and the machine-model pane.
constexpr UINT kFileViewNcPaneFirst = 32773, kFileViewToolSettings = 32827, kFileViewMachineModelPane = 32824;

// The row's behaviour bits.
constexpr uint32_t kFileRowChecked = 0x1, kFileRowPlainText = 0x2, kFileRowExternalEditor = 0x10000,
                   kFileRowNcProgram = 0x40000, kFileRowToolFile = 0x80000, kFileRowIndexHead = 0x100000,
                   kFileRowMachineModel = 0x200000, kFileRowHasCheckBox = 0x10000000;

// What the pane needs of the program around it; an unset service is skipped.
struct FileViewServices {
    // No run or job holds the GUI (the frame's rule for idle commands).
    std::function<bool()> idle;
    std::function<bool()> running;
    // The program's current project file.
    std::function<std::wstring()> projectPath;
    // The run number that names generated stock files.
    std::function<long()> runNumber;
    // The external editor on the engine's file of the kind and index.
    std::function<void(int kind, int index, bool plainText)> openInEditor;
    std::function<void(const std::wstring& folder)> openFolder;
    // The support package of the checked rows' kinds (1-7, row order): true when its job
    // started.
    std::function<bool(const std::vector<int>& kinds)> pack;
};

class CFileView : public TxDynamic<CFileView, CTxDockablePane, "CFileView"> {
public:
    struct TXFILEVIEWDATA {
        int order = 0;
        int kind = 0;
        int index = 0;
        uint32_t flags = 0;
        std::wstring folder;
        std::wstring name;
        std::wstring tag;
    };

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    int OnCreate(LPCREATESTRUCT create);
    // The one row of the role from the engine's current path: added, refreshed (unchecked)
    // or, without a path, removed. The caller follows with RefreshList.
    void UpdateFileEntry(int order, int kind, int index);
    void RefreshList();
    // Every row built anew.
    void RebuildList();

    LRESULT OnGetItemText(WPARAM list, LPARAM cell);
    LRESULT OnItemClick(WPARAM list, LPARAM click);
    LRESULT OnItemActivate(WPARAM list, LPARAM row);
    void OnOpenInEditor();
    void OnOpenFolder();
    void OnRefresh();
    void OnPackCheckedFiles();
    void OnUpdatePackCheckedFiles(CCmdUI* cmdUI);
    void OnUpdateOpenInEditor(CCmdUI* cmdUI);
    void OnUpdateOpenFolder(CCmdUI* cmdUI);
    void OnUpdateRefresh(CCmdUI* cmdUI);

    CTxNoTrackListCtrl& List() { return m_wndList; }
    const std::vector<TXFILEVIEWDATA>& Rows() const { return rows; }
    int CheckedCount() const { return checkedCount; }
    // The pane's commands in the order of its toolbar, with their button texts.
    static std::vector<std::pair<UINT, std::wstring>> ToolBarCommands();

    FileViewServices m_services;

protected:
    void AdjustLayout() override;

private:
    bool IsOwnList(WPARAM list) const { return list == reinterpret_cast<WPARAM>(&m_wndList); }
    bool Idle() const { return !m_services.idle || m_services.idle(); }
    bool Running() const { return m_services.running && m_services.running(); }
    std::wstring EnginePath(int kind, int index) const;
    // A generated work's file named for what it is (its folder emptied); false for others.
    bool NameGeneratedWork(TXFILEVIEWDATA& row) const;
    void OpenRow(const TXFILEVIEWDATA& row);
    void OpenInEditor(const TXFILEVIEWDATA& row);
    const TXFILEVIEWDATA* SelectedRow() const;

    CTxNoTrackListCtrl m_wndList;
    std::vector<TXFILEVIEWDATA> rows;
    int shownCount = 0;
    int checkedCount = 0;
    int canOpenInEditor = 0;
    int hasFolder = 0;
};
